#pragma once
// Receivables aging as of a day (the from-day plays no part). For every
// customer whose deliveries minus receipts dated up to the day is not zero,
// ordered by name: what is owed, split by the age of what is unpaid.
//
// Receipts pay the oldest deliveries first and what stays unpaid falls into
// the age buckets as sales/ReceivableAging.h allocates them; credits beyond
// all debits are an advance, shown as a negative amount.
//
// Rows: name, owed, the four buckets, advance, as numbers (the fields of the
// aging variant). The customer text narrows the customers as a literal
// substring. Names that differ in letter case only are one customer.

#include "statistics/StatConditions.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariantList>

QList<QVariantList> AgingRows(const QSqlDatabase &db, const StatConditions &conditions);
