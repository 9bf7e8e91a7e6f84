#pragma once
// Lays a grid out from the settings rows of picxGridsetting for a table and
// fills it from an open query, one row per record:
//  - one column per shown settings row, in findex order, with its header text
//    (fshowname, centred), width (fwidth; below 5 pixels hides it), alignment
//    (falign: -1 left, 0 centred, 1 right) and header hint (FHint);
//  - data row r (from 1) gets r in column 0 and the record's fields as texts in
//    columns 1, 2, ... (field j in column j + 1); a null field is empty;
//  - an empty result leaves one empty row under the header.
// Painting is suspended during the fill. A SQLite query not read from yet is
// read straight from its statement and finished. Throws DbError when a width
// is not a whole number or reading fails.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

class GridCells;

void FillGridFromQuery(const QSqlDatabase &db, GridCells &grid, QSqlQuery &query, const QString &table);
