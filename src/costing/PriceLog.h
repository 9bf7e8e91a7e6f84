#pragma once
// The log of material price changes, newest first by number.

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// Rows of (number, time, material, old price, new price, user), trimmed.
QList<QStringList> LoadPriceLog(const QSqlDatabase &db);
void ClearPriceLog(const QSqlDatabase &db);
