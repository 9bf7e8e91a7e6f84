#pragma once
// The customer statement belongs to the statistics, which the customer
// window may not reach; the program installs its opener at start-up and the
// customer window's "对账单" calls it.

#include <QSqlDatabase>
#include <QString>
#include <functional>

using CustomerStatementOpener = std::function<void(const QSqlDatabase &db, const QString &customer)>;

void SetCustomerStatementOpener(CustomerStatementOpener opener);
// Opens the statement; false when no opener is installed.
bool OpenCustomerStatementWindow(const QSqlDatabase &db, const QString &customer);
