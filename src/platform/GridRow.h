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
    QString cell(int i) const;
    void setCell(int i, QStringView text);
    // Stores text as the cell after the stored ones (a fill's next cell).
    void appendCell(QStringView text)
    {
        const bool latin1 = isLatin1(text);
        const int size = int(text.size()) * (latin1 ? 1 : 2);
        if (!m_block || m_block->cells == m_block->cellCapacity || m_block->byteCapacity - m_block->bytes < size)
            grow(1, size);
        Block &b = *m_block;
        store(b.data() + b.bytes, text, latin1);
        b.bytes += size;
        b.setEnd(b.cells++, b.bytes, latin1);
    }
    int storedCells() const { return m_block ? m_block->cells : 0; }
    // Bytes the stored texts take.
    int textSize() const { return m_block ? m_block->bytes : 0; }
    // Room for a row being filled cell by cell, to spare reallocations.
    void reserve(int cells, int bytes);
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
    // The row's one heap block: this header, where every cell ends, then the
    // texts. A text whose characters all lie below U+0100 (digits, dates,
    // codes) takes a byte a character, any other two. An end is the offset
    // past the cell's text times two, plus 1 for a one-byte text; 16 bits
    // each while the whole text fits, else 32.
    struct Block {
        int cells;
        int cellCapacity;
        int bytes;
        int byteCapacity;

        static int endSize(int byteCapacity) { return byteCapacity > 0x7FFF ? 4 : 2; }
        unsigned char *ends() { return reinterpret_cast<unsigned char *>(this + 1); }
        const unsigned char *ends() const { return reinterpret_cast<const unsigned char *>(this + 1); }
        // The end as stored: offset * 2 + one-byte flag.
        quint32 rawEnd(int i) const
        {
            if (endSize(byteCapacity) == 4) {
                quint32 e;
                std::memcpy(&e, ends() + 4 * size_t(i), 4);
                return e;
            }
            quint16 e;
            std::memcpy(&e, ends() + 2 * size_t(i), 2);
            return e;
        }
        void setRawEnd(int i, quint32 value)
        {
            if (endSize(byteCapacity) == 4) {
                std::memcpy(ends() + 4 * size_t(i), &value, 4);
            } else {
                const auto e = quint16(value);
                std::memcpy(ends() + 2 * size_t(i), &e, 2);
            }
        }
        void setEnd(int i, int offset, bool latin1) { setRawEnd(i, quint32(offset) * 2 + (latin1 ? 1 : 0)); }
        int end(int i) const { return int(rawEnd(i) >> 1); }
        int begin(int i) const { return i == 0 ? 0 : end(i - 1); }
        unsigned char *data() { return ends() + size_t(endSize(byteCapacity)) * size_t(cellCapacity); }
        const unsigned char *data() const { return ends() + size_t(endSize(byteCapacity)) * size_t(cellCapacity); }
    };

    static bool isLatin1(QStringView text)
    {
        char16_t all = 0;
        for (const QChar c : text)
            all |= c.unicode();
        return all < 0x100;
    }
    static void store(unsigned char *to, QStringView text, bool latin1)
    {
        if (!latin1) {
            std::memcpy(to, text.data(), size_t(text.size()) * sizeof(char16_t));
            return;
        }
        for (const QChar c : text)
            *to++ = static_cast<unsigned char>(c.unicode());
    }
    // Makes room for moreCells cells and moreBytes bytes beyond the stored ones.
    void grow(int moreCells, int moreBytes);
    // Moves the contents into a block of exactly these capacities (null when both are 0).
    void reallocate(int cellCapacity, int byteCapacity);

    Block *m_block = nullptr;
    std::unique_ptr<GridRowStyle> m_style;
};
