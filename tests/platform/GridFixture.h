#pragma once
#include "platform/GridCells.h"

// A grid of `rows` data rows and `cols` columns whose cell (c, r) reads "c:r".
inline void FillGrid(GridCells &g, int cols, int rows)
{
    g.setColumnCount(cols);
    g.setRowCount(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            g.setCell(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    g.renumber();
}
