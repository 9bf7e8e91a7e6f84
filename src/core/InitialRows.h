#pragma once
// The rows a new data file starts with: parameters, grid layouts, simple lists,
// print variables and hints. The schema upgrade adds the rest.

#include <QSqlDatabase>

void InsertInitialRows(const QSqlDatabase &db);
