#pragma once
// The two fills every statistic uses, on a grid model without widgets.
//
// PrepareStatGrid: the header step. The variant's columns and captions, every
// column shown but a grouped variant's column 1 (its key), one empty row and
// the footer, no other rows.
//
// FillGrouped: one row per result row, numbered with its grid row. A change of
// key leaves an empty separator row before the new group, and the last group
// gets one after it. Repeat columns are empty on every row but a group's first
// (they hold the group's header texts, never sums). Then the footer (sums of
// the data rows only, its label, the footer's decimals), then each separator
// becomes the group's subtotal row: coloured SubtotalColor, the subtotal
// label, and every non-zero group sum in its pattern (a zero sum stays empty).
// An empty result shows one subtotal row with its label and no numbers, and a
// footer of zeros.
//
// FillFlat: result row k on grid row k, numbered k; no groups, no hidden
// column; an empty result leaves one empty row. Then the footer.
//
// Balance columns are asked once for all rows (BalancesOfKeys / AllBalances).

#include "statistics/StatConditions.h"
#include "statistics/StatRows.h"
#include "statistics/StatVariant.h"

#include <QColor>
#include <QSqlDatabase>

class GridCells;

inline const QColor SubtotalColor = QColor(220, 217, 211);

void PrepareStatGrid(GridCells &grid, const StatVariant &variant);
void FillGrouped(const QSqlDatabase &db, GridCells &grid, StatRows &rows, const StatVariant &variant,
                 const StatFormats &formats);
void FillFlat(const QSqlDatabase &db, GridCells &grid, StatRows &rows, const StatVariant &variant,
              const StatFormats &formats);
