/*
 * Computes where Enter moves from a cell, skipping hidden columns.
 */
#include "platform/GridNavigation.h"

#include "platform/GridCells.h"

namespace {
// The first visible column at or after col, 0 when none.
int visibleFrom(const GridCells &cells, int col)
{
    for (int c = std::max(col, 1); c <= cells.columnCount(); ++c)
        if (!cells.isColumnHidden(c))
            return c;
    return 0;
}
}  // namespace

EnterStep NextEnterCell(const GridCells &cells, int col, int row)
{
    if (const int next = visibleFrom(cells, col + 1))
        return {next, row, false};
    int landing = visibleFrom(cells, EnterLandingColumn);
    if (landing == 0)
        landing = visibleFrom(cells, 1);
    if (landing == 0)
        return {col, row, false};
    // E.g. at column 6 of row 3 of 10, with no visible column after it, the step is column 4 of
    // row 4.
    if (row < cells.rowCount())
        return {landing, row + 1, false};
    if (cells.isReadOnly())
        return {col, row, false};
    return {landing, row + 1, true};
}
