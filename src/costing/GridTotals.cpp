#include "costing/GridTotals.h"

#include "platform/GridCells.h"
#include "platform/NumberFormat.h"

namespace {
const QString kTwoDecimals = QStringLiteral("0.00");
}

QString SumGridColumn(const GridCells &grid, int col)
{
    double sum = 0;
    for (int row = 1; row <= grid.rowCount(); ++row) {
        const QString text = grid.cell(col, row).trimmed();
        if (text.isEmpty())
            continue;
        bool ok = false;
        sum += ParseNumber(text, &ok);
        if (!ok)
            return FormatNumber(0, kTwoDecimals);
    }
    return FormatNumber(sum, kTwoDecimals);
}

QString GrossMarginPercent(const GridCells &grid, int quantityCol, int costCol, int priceCol, MarginRows rows)
{
    const bool both = rows == MarginRows::CostAndPrice;
    const QString none = both ? QStringLiteral("—") : FormatNumber(0, kTwoDecimals) + QLatin1Char('%');
    double cost = 0, revenue = 0;
    // Adds quantity × the other cell when both are filled; false on a text that is no number.
    const auto add = [&grid, quantityCol](int row, int col, double &sum) {
        const QString quantity = grid.cell(quantityCol, row).trimmed();
        const QString other = grid.cell(col, row).trimmed();
        if (quantity.isEmpty() || other.isEmpty())
            return true;
        bool okQuantity = false, okOther = false;
        sum += ParseNumber(quantity, &okQuantity) * ParseNumber(other, &okOther);
        return okQuantity && okOther;
    };
    for (int row = 1; row <= grid.rowCount(); ++row) {
        if (both && (grid.cell(costCol, row).trimmed().isEmpty() || grid.cell(priceCol, row).trimmed().isEmpty()))
            continue;
        if (!add(row, costCol, cost) || !add(row, priceCol, revenue))
            return none;
    }
    if (revenue == 0)
        return none;
    return FormatNumber((revenue - cost) / revenue * 100, kTwoDecimals) + QLatin1Char('%');
}
