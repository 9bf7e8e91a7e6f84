#include "sales/DocumentTotals.h"

#include "core/uniFunction.h"
#include "costing/GridTotals.h"
#include "platform/NumberFormat.h"

DocumentTotals SumDocumentLines(const GridCells &grid, const TotalColumns &columns)
{
    DocumentTotals totals;
    totals.quantity = SumGridColumn(grid, columns.quantity);
    totals.amount = SumGridColumn(grid, columns.amount);
    if (columns.profit > 0)
        totals.profit = SumGridColumn(grid, columns.profit);
    if (columns.cost > 0 && columns.price > 0)
        totals.margin =
            GrossMarginPercent(grid, columns.quantity, columns.cost, columns.price, MarginRows::CostAndPrice);
    totals.capitals = AmountInCapitals(ParseNumber(totals.amount));
    return totals;
}
