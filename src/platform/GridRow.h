#pragma once
// One data row of a grid: the texts of its cells kept one after another in a
// single heap block together with where each cell ends, and the colours,
// alignments, merges and buttons of the few cells that have any. A list of
// 1,000,000 rows × 26 columns then costs one allocation per row instead of one
// per cell.

#include <QColor>
#include <QString>
#include <QStringView>
#include <cstring>
#include <map>
#include <memory>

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
    GridRow() = default;
    GridRow(GridRow &&other) noexcept;
    GridRow &operator=(GridRow &&other) noexcept;
    ~GridRow();

    // Cell i counts from 0 (the grid's data column i + 1). Cells past the
    // stored ones read as empty.
    QStringView cell(int i) const;
    void setCell(int i, QStringView text);
    // Stores text as the cell after the stored ones (a fill's next cell).
    void appendCell(QStringView text)
    {
        const int length = int(text.size());
        if (!m_block || m_block->cells == m_block->cellCapacity || m_block->charCapacity - m_block->chars < length)
            grow(1, length);
        Block &b = *m_block;
        if (length > 0)
            std::memcpy(b.text() + b.chars, text.data(), size_t(length) * sizeof(char16_t));
        b.chars += length;
        b.setEnd(b.cells++, b.chars);
    }
    int storedCells() const { return m_block ? m_block->cells : 0; }
    int textLength() const { return m_block ? m_block->chars : 0; }
    // Room for a row being filled cell by cell, to spare reallocations.
    void reserve(int cells, int chars);
    // Gives back the room reserve() or growing left unused (a filled row).
    void squeeze();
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
    // The row's one heap block: this header, the end offset of every cell (16
    // bits each while the whole text fits in 16 bits, else 32), then the texts.
    struct Block {
        int cells;
        int cellCapacity;
        int chars;
        int charCapacity;

        static int endSize(int charCapacity) { return charCapacity > 0xFFFF ? 4 : 2; }
        bool wide() const { return charCapacity > 0xFFFF; }
        unsigned char *ends() { return reinterpret_cast<unsigned char *>(this + 1); }
        const unsigned char *ends() const { return reinterpret_cast<const unsigned char *>(this + 1); }
        int end(int i) const
        {
            if (wide()) {
                quint32 e;
                std::memcpy(&e, ends() + 4 * size_t(i), 4);
                return int(e);
            }
            quint16 e;
            std::memcpy(&e, ends() + 2 * size_t(i), 2);
            return e;
        }
        void setEnd(int i, int value)
        {
            if (wide()) {
                const auto e = quint32(value);
                std::memcpy(ends() + 4 * size_t(i), &e, 4);
            } else {
                const auto e = quint16(value);
                std::memcpy(ends() + 2 * size_t(i), &e, 2);
            }
        }
        int begin(int i) const { return i == 0 ? 0 : end(i - 1); }
        char16_t *text() { return reinterpret_cast<char16_t *>(ends() + size_t(endSize(charCapacity)) * cellCapacity); }
        const char16_t *text() const
        {
            return reinterpret_cast<const char16_t *>(ends() + size_t(endSize(charCapacity)) * cellCapacity);
        }
    };

    // Makes room for moreCells cells and moreChars characters beyond the stored ones.
    void grow(int moreCells, int moreChars);
    // Moves the contents into a block of exactly these capacities (null when both are 0).
    void reallocate(int cellCapacity, int charCapacity);

    Block *m_block = nullptr;
    std::unique_ptr<GridRowStyle> m_style;
};
