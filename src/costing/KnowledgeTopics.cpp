#include "costing/KnowledgeTopics.h"

#include "core/FillGridFromQuery.h"
#include "core/SqlUtil.h"
#include "core/TreeRows.h"
#include "core/uniFunction.h"
#include "platform/CsvText.h"
#include "platform/GridCells.h"

#include <QStringList>

void FillKnowledgeGrid(const QSqlDatabase &db, GridCells &cells, const QString &table)
{
    const QString fields = GridFieldList(db, CheckIdentifier(table));
    if (fields.isEmpty())
        throw DbError(QStringLiteral("资料【%1】没有表格设置，无法显示。").arg(table));
    QSqlQuery q = RunSql(db, QStringLiteral("select %1 from %2 where fhide=0 order by fitemid asc").arg(fields, table));
    FillGridFromQuery(db, cells, q, table);
}

QString KnowledgeTopicTable(const QSqlDatabase &db, const QString &topic)
{
    for (const TBases &t : KnowledgeTopicRows(db))
        if (t.Name == topic || t.TableName.compare(topic, Qt::CaseInsensitive) == 0)
            return t.TableName;
    return {};
}

CellPos FindInGrid(const GridCells &cells, const QString &text, CellPos from, bool forward)
{
    const int cols = cells.columnCount();
    const int rows = cells.rowCount();
    if (text.isEmpty() || cols == 0 || rows == 0)
        return {};
    // Cells in reading order are numbered 0 .. cols*rows-1; the start is the
    // cell before the first when nothing is current.
    const int total = cols * rows;
    int start = from.row < 1 ? (forward ? -1 : total) : (from.row - 1) * cols + (from.col - 1);
    for (int step = 1; step <= total; ++step) {
        const int n = ((forward ? start + step : start - step) % total + total) % total;
        const int col = n % cols + 1;
        const int row = n / cols + 1;
        if (!cells.isColumnHidden(col) && cells.cell(col, row).contains(text, Qt::CaseInsensitive))
            return {col, row};
    }
    return {};
}

QByteArray GridCsv(const GridCells &cells)
{
    QList<int> shown;
    for (int col = 1; col <= cells.columnCount(); ++col)
        if (!cells.isColumnHidden(col))
            shown << col;
    QString out;
    const auto line = [&](int row) {
        QStringList fields;
        for (int col : shown)
            fields << cells.cell(col, row);
        out += CsvLine(fields) + QStringLiteral("\r\n");
    };
    line(GridCells::HeaderRow);
    for (int row = 1; row <= cells.rowCount(); ++row) {
        bool blank = true;
        for (int col : shown)
            blank = blank && cells.cell(col, row).isEmpty();
        if (!blank)
            line(row);
    }
    return out.toUtf8();
}
