#pragma once
// One data row of a grid: the texts of its cells kept one after another in a
// single string, and the colours, alignments, merges and buttons of the few
// cells that have any. A list of 100,000 rows × 26 columns then costs two
// allocations per row instead of one per cell.

#include <QColor>
#include <QString>
#include <QStringView>
#include <map>
#include <memory>
#include <vector>

// What a cell may carry beyond its text. Unset colours and an alignment of 0
// mean "as the column says".
struct GridCellStyle {
    Qt::Alignment alignment;
    QColor textColor;
    QColor background;
    bool readOnly = false;
    int colSpan = 1;  // a merge starts at the cell that holds the spans
    int rowSpan = 1;
    QString button;     // caption of a push button drawn in the cell
    int checkBox = -1;  // a tick box: -1 none, 0 unticked, 1 ticked

    bool isMergeStart() const { return colSpan > 1 || rowSpan > 1; }
};

// Row-wide colours, and the styles of single cells by column (0 = row number).
struct GridRowStyle {
    QColor textColor;
    QColor background;
    std::map<int, GridCellStyle> cells;
};

class GridRow {
public:
    // Cell i counts from 0 (the grid's data column i + 1). Cells past the
    // stored ones read as empty.
    QStringView cell(int i) const;
    void setCell(int i, QStringView text);
    // Stores text as the cell after the stored ones (a fill's next cell).
    void appendCell(QStringView text)
    {
        m_text.append(text);
        m_ends.push_back(int(m_text.size()));
    }
    int storedCells() const { return int(m_ends.size()); }
    int textLength() const { return int(m_text.size()); }
    // Room for a row being filled cell by cell, to spare reallocations.
    void reserve(int cells, int chars)
    {
        m_ends.reserve(size_t(cells));
        m_text.reserve(chars);
    }
    // Keeps the first count cells.
    void truncate(int count);
    void insertCells(int i, int count);
    void removeCells(int i, int count);

    const GridRowStyle *style() const { return m_style.get(); }
    GridRowStyle &editStyle();
    void clearStyle() { m_style.reset(); }
    // Column c's style, or null.
    const GridCellStyle *cellStyle(int c) const;
    GridCellStyle &editCellStyle(int c);

private:
    QString m_text;
    std::vector<int> m_ends;  // end offset of every stored cell in m_text
    std::unique_ptr<GridRowStyle> m_style;
};
