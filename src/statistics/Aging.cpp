#include "statistics/Aging.h"

#include "core/SqlUtil.h"
#include "sales/ReceivableAging.h"
#include "statistics/StatStatement.h"

#include <algorithm>

QList<QVariantList> AgingRows(const QSqlDatabase &db, const StatConditions &conditions)
{
    // Everything dated up to the day, whatever the from-day.
    StatConditions upTo = conditions;
    upTo.from = conditions.to.addDays(1);
    ReceivableSelection selection;
    selection.bills = ExpandStatement(QStringLiteral("{before}{like:fcs}"), upTo, selection.billValues);
    selection.receipts = ExpandStatement(QStringLiteral("{before}{like:fcs}"), upTo, selection.receiptValues);
    QList<CustomerReceivables> customers = LoadReceivables(db, selection);
    std::sort(customers.begin(), customers.end(), [](const CustomerReceivables &a, const CustomerReceivables &b) {
        return FoldedText(a.name) < FoldedText(b.name);
    });

    QList<QVariantList> rows;
    for (const CustomerReceivables &c : customers) {
        const OpenReceivables open = c.allocate();
        const qint64 owed = open.owed();
        if (owed == 0)
            continue;
        QVariantList row{c.name, owed / 100.0};
        for (qint64 b : open.buckets(conditions.to))
            row << b / 100.0;
        row << -open.advance / 100.0;
        rows << row;
    }
    return rows;
}
