#pragma once
// A grid written to a file as it is shown: the header row, every data row in
// order, the footer row when shown; the row-number column included, hidden
// columns left out, the cell texts as they are (a merge shows its text in
// its first cell only).
//   .csv   UTF-8 without a byte-order mark, fields as CsvField writes them;
//          one line per row.
//   .xlsx  as the export writes it, one sheet named sheetName.
// Other extensions throw AppError; a file that cannot be written throws.

#include <QString>

class GridCells;

void WriteGridCsv(const GridCells &grid, const QString &path);
void WriteGridFile(const GridCells &grid, const QString &path, const QString &sheetName);
