#include "core/FillGridFromQuery.h"

#include "core/SqlUtil.h"
#include "platform/GridCells.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace {
// The statement of a SQLite query that has been run and not read from: the
// driver has stepped it onto its first row to learn the columns. Null for
// another database, a query already read from, or an empty result.
sqlite3_stmt *unreadSqliteStatement(const QSqlQuery &query)
{
    if (!query.isActive() || query.at() != QSql::BeforeFirstRow || !query.driver() ||
        query.driver()->dbmsType() != QSqlDriver::SQLite ||
        query.numericalPrecisionPolicy() != QSql::LowPrecisionDouble)  // the driver's values as appendField takes them
        return nullptr;
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    sqlite3_stmt *statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    return statement && sqlite3_stmt_busy(statement) ? statement : nullptr;
}

// Field i of the statement's row as the text query.value(i).toString() gives:
// the driver's value by the stored type, turned into text the same way.
void appendField(GridCells &grid, sqlite3_stmt *statement, int i)
{
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_NULL:
        grid.appendCell({});
        break;
    case SQLITE_INTEGER:
        grid.appendCell(QString::number(sqlite3_column_int64(statement, i)));
        break;
    case SQLITE_FLOAT:
        grid.appendCell(QVariant(sqlite3_column_double(statement, i)).toString());
        break;
    case SQLITE_BLOB:
        grid.appendCell(QString::fromUtf8(static_cast<const char *>(sqlite3_column_blob(statement, i)),
                                          sqlite3_column_bytes(statement, i)));
        break;
    default: {
        const auto *text = static_cast<const QChar *>(sqlite3_column_text16(statement, i));
        grid.appendCell(QStringView(text, sqlite3_column_bytes16(statement, i) / 2));
    }
    }
}
}  // namespace

void FillGridFromQuery(const QSqlDatabase &db, GridCells &grid, QSqlQuery &query, const QString &table)
{
    // The settings are read row by row rather than as comma-joined lists, so a
    // header text with a comma in it cannot shift the columns.
    QSqlQuery settings = RunSql(db,
                                QStringLiteral("select fshowname, fwidth, falign, FHint from picxGridsetting "
                                               "where ftablename=? and fhide=0 order by findex asc"),
                                {table});
    struct Column {
        QString header, hint;
        int width;
        Qt::Alignment alignment;
    };
    QList<Column> columns;
    while (settings.next()) {
        bool ok = false;
        const int width = settings.value(1).toString().trimmed().toInt(&ok);
        if (!ok)
            throw DbError(
                QStringLiteral("表格设置【%1】的列宽“%2”不是有效的整数。").arg(table, settings.value(1).toString()));
        const QString align = settings.value(2).toString().trimmed();
        const Qt::Alignment alignment = align == QStringLiteral("-1")  ? Qt::AlignLeft
                                        : align == QStringLiteral("0") ? Qt::AlignHCenter
                                        : align == QStringLiteral("1") ? Qt::AlignRight
                                                                       : Qt::Alignment();
        columns << Column{settings.value(0).toString(), settings.value(3).toString(), width, alignment};
    }

    GridCells::UpdateGuard guard(grid);
    grid.clear();
    grid.setRowCount(0);
    grid.setColumnCount(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        grid.setCell(i + 1, GridCells::HeaderRow, c.header);
        grid.setColumnWidth(i + 1, c.width);
        grid.setColumnAlignment(i + 1, c.alignment);
        grid.setHeaderHint(i + 1, c.hint);
    }

    const int fields = std::min(query.record().count(), int(columns.size()));
    if (sqlite3_stmt *statement = unreadSqliteStatement(query)) {
        // Read straight from the statement: no value of a cell is made twice.
        int step = SQLITE_ROW;
        for (; step == SQLITE_ROW; step = sqlite3_step(statement)) {
            grid.appendRow();
            for (int j = 0; j < fields; ++j)
                appendField(grid, statement, j);
        }
        query.finish();  // the driver's own reading is left behind
        if (step != SQLITE_DONE)
            throw DbError(QStringLiteral("数据库操作失败，数据没有改变。"), QString::fromUtf8(sqlite3_errstr(step)));
    } else {
        while (query.next()) {
            grid.appendRow();
            for (int j = 0; j < fields; ++j)
                grid.appendCell(query.value(j).toString());
        }
    }
    if (grid.rowCount() == 0)
        grid.setRowCount(1);
}
