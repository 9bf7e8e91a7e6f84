#pragma once
// The rows the grid settings dialog edits: header text and width of each
// column of a document grid that is offered (fsethide=0), in position order.

#include <QList>
#include <QSqlDatabase>
#include <QString>

struct GridSettingRow {
    QString id;     // fitemid; rows without one are skipped on saving
    QString name;   // fshowname; an emptied name keeps the stored one
    QString width;  // fwidth; an emptied width stores 0 (hidden)
};

QList<GridSettingRow> LoadGridSettingRows(const QSqlDatabase &db, const QString &table);
// Stores every row in one transaction. Throws DbError when a width is not a
// whole number.
void SaveGridSettingRows(const QSqlDatabase &db, const QList<GridSettingRow> &rows);
