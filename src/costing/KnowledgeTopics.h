#pragma once
// The knowledge viewer's logic: the content of a topic in the columns of its
// grid settings, finding a topic by name, a text in the grid, and the grid as
// a CSV file.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

class GridCells;

// Lays out and fills cells with the listed rows of a topic's content table,
// by fitemid. Throws DbError for a table name that is not a plain name, or a
// table without settings rows (there are no columns to show).
void FillKnowledgeGrid(const QSqlDatabase &db, GridCells &cells, const QString &table);

// The content table of a listed topic named by its caption or by its table
// name (any letter case); empty when there is none.
QString KnowledgeTopicTable(const QSqlDatabase &db, const QString &topic);

struct CellPos {
    int col = 0;
    int row = 0;  // 0: not found
};
// The next (or previous) shown data cell after (before) `from` whose text
// holds text, in any letter case, walking row by row and wrapping around;
// `from` itself comes last. Row 0 in `from` starts before the first cell.
CellPos FindInGrid(const GridCells &cells, const QString &text, CellPos from, bool forward);

// The grid as the user sees it, as CSV in UTF-8: a header row of the shown
// columns' captions, then one line per data row (the row numbers and hidden
// columns left out; an empty grid's blank row too). Fields as CsvField
// writes them; lines end with CRLF.
QByteArray GridCsv(const GridCells &cells);
