#pragma once
// Where Enter goes in a grid: to the next visible column of the row; after the
// last one to the next row, landing in column 4 (or the first visible column
// after it). At the last row an editable grid grows by a row; a read-only grid
// stays where it is.

class GridCells;

struct EnterStep {
    int col = 0;
    int row = 0;
    bool appendRow = false;  // the caller appends and renumbers before moving
};

constexpr int EnterLandingColumn = 4;

EnterStep NextEnterCell(const GridCells &cells, int col, int row);
