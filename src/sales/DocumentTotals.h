#pragma once
// The footer of a document window: totals over the grid's lines.

#include <QString>

class GridCells;

struct DocumentTotals {
    QString quantity;  // "0.00"
    QString amount;    // "0.00"
    QString profit;    // "0.00"; empty without a profit column
    QString margin;  // "0.00%" over the lines with a cost and a price, "—" while there is none; empty without cost and
                     // price columns
    QString capitals;  // the amount in Chinese capitals
};

// The columns a document sums; 0 for a column it does not have.
struct TotalColumns {
    int quantity = 0;
    int amount = 0;
    int profit = 0;
    int cost = 0;  // with quantity and price: the overall margin
    int price = 0;
};

// Sums of the data rows (blank cells count 0, a text that is no number makes
// a total "0.00"), the overall margin, and the capitals of the amount total.
DocumentTotals SumDocumentLines(const GridCells &grid, const TotalColumns &columns);

class LineCells;

// The refusal of an edit that would take the document's amount total beyond
// NumberBound::Amount (row's line replaced by line); empty when it stays within.
QString AmountTotalBeyondBound(const GridCells &grid, int amountColumn, int row, const LineCells &line);
