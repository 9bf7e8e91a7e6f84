#pragma once
// Totals of a document grid's data rows for the footer: a column's sum and the
// overall gross margin. The footer row itself is never counted.

#include <QString>

class GridCells;

// The sum of a column's trimmed cells formatted "0.00"; a blank cell counts 0.
// "0.00" when any cell is not a number.
QString SumGridColumn(const GridCells &grid, int col);

// (Σ quantity × price − Σ quantity × cost) / Σ quantity × price × 100,
// formatted "0.00" and followed by "%". A row adds to a sum only when both of
// its cells are filled. "0.00%" when such a cell is not a number or there is
// no price at all.
//
// With MarginRows::CostAndPrice only rows whose cost and price are both
// filled count, so that a line still without a cost does not raise the
// margin; "—" while no row has both, or their prices sum to 0.
enum class MarginRows { EachCell, CostAndPrice };
QString GrossMarginPercent(const GridCells &grid, int quantityCol, int costCol, int priceCol,
                           MarginRows rows = MarginRows::EachCell);
