#include "sales/DocumentTotals.h"

#include "core/uniFunction.h"
#include "costing/GridTotals.h"
#include "platform/GridCells.h"
#include "platform/NumberFormat.h"
#include "sales/DocumentLine.h"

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

QString AmountTotalBeyondBound(const GridCells &grid, int amountColumn, int row, const LineCells &line)
{
    if (amountColumn <= 0)
        return {};
    double total = line.number(amountColumn).value_or(0);
    for (int r = 1; r <= grid.rowCount(); ++r)
        if (r != row)
            total += CellNumber(grid.cell(amountColumn, r)).value_or(0);
    return BeyondBoundMessage(total, NumberBound::Amount, QStringLiteral("合计金额"));
}
