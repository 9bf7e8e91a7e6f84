/*
 * Paints the footer strip of a StringGrid: a background with a top rule, then one cell per visible
 * data column taken from the grid's footer row, placed at the horizontal header's scrolled section
 * positions so it moves sideways with the columns. A merged footer cell is drawn once across the
 * summed widths of its columns. The row-number column, when the vertical header shows, is painted
 * last at the left edge, outside the clip.
 */
#include "platform/GridFooter.h"

#include "platform/StringGrid.h"

#include <QHeaderView>
#include <QPainter>

GridFooter::GridFooter(StringGrid &grid) : QWidget(&grid), m_grid(grid) { setObjectName(QStringLiteral("gridFooter")); }

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const GridCells &cells = m_grid.cells();
    const QHeaderView *header = m_grid.horizontalHeader();
    const int left = m_grid.verticalHeader()->isVisible() ? m_grid.verticalHeader()->width() : 0;
    const QColor line = palette().color(QPalette::Mid);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(line);
    p.drawLine(0, 0, width(), 0);

    const auto drawCell = [&](const QRect &r, int col) {
        const QColor bg = cells.background(col, GridCells::FooterRow);
        if (bg.isValid())
            p.fillRect(r, bg);
        const QColor fg = cells.textColor(col, GridCells::FooterRow);
        p.setPen(fg.isValid() ? fg : palette().color(QPalette::ButtonText));
        p.drawText(r.adjusted(3, 0, -3, 0), int(cells.alignment(col, GridCells::FooterRow)),
                   cells.cell(col, GridCells::FooterRow));
        p.setPen(line);
        p.drawLine(r.topRight(), r.bottomRight());
    };

    p.save();
    // Clipping keeps scrolled cells from painting over the row-number strip on the left.
    p.setClipRect(left, 0, width() - left, height());
    for (int col = 1; col <= cells.columnCount(); ++col) {
        if (header->isSectionHidden(col - 1))
            continue;
        const int x = left + header->sectionViewportPosition(col - 1);
        int w = header->sectionSize(col - 1);
        const int span = cells.span(col, GridCells::FooterRow).width();
        for (int c = col + 1; c < col + span && c <= cells.columnCount(); ++c)
            w += header->sectionSize(c - 1);
        // Only cells that overlap the visible part right of that strip are drawn.
        if (x + w >= left && x < width())
            drawCell(QRect(x, 1, w, height() - 1), col);
        // Skips the columns a merge covers: a span of 3 at column 2 moves on to column 5.
        col += span - 1;
    }
    p.restore();
    if (left > 0)
        drawCell(QRect(0, 1, left, height() - 1), 0);
}
