#pragma once
// A realistic sample for a new data file: materials with prices, cable
// products with quotas worked out from their geometry, customers, contacts
// and a few documents, so that every window has something to show.

#include <QSqlDatabase>

void AddDemoData(const QSqlDatabase &db);
