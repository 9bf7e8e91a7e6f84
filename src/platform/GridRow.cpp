/*
 * Implements GridRow's packed storage. Reads decode a cell's end entry into an offset and a
 * one-byte flag. Writes move the texts after the changed cell and adjust their ends, growing the
 * block by half again when room runs out. reallocate either resizes the block in place or copies
 * ends and texts into a new block when the end width or cell capacity changes. Cell styles are
 * keyed by grid column, one above the cell index, and insertCells and removeCells renumber them
 * along with the cells.
 */
#include "platform/GridRow.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

// The source is left with a null block, so only this row frees it.
GridRow::GridRow(GridRow &&other) noexcept
    : m_block(std::exchange(other.m_block, nullptr)), m_style(std::move(other.m_style))
{
}

GridRow &GridRow::operator=(GridRow &&other) noexcept
{
    // Without this check, freeing its own block first would leave nothing to take over.
    if (this != &other) {
        std::free(m_block);
        m_block = std::exchange(other.m_block, nullptr);
        m_style = std::move(other.m_style);
    }
    return *this;
}

GridRow::~GridRow() { std::free(m_block); }

QString GridRow::cell(int i) const
{
    if (i < 0 || i >= storedCells())
        return {};
    const int begin = m_block->begin(i);
    const quint32 end = m_block->rawEnd(i);
    // E.g. a previous end of 4 and a raw end of 21 give offset 10 with the one-byte flag, so 6
    // bytes hold 6 characters; 6 bytes of two-byte text hold 3 characters.
    const int size = int(end >> 1) - begin;
    const unsigned char *data = m_block->data() + begin;
    if (end & 1)
        return QString::fromLatin1(reinterpret_cast<const char *>(data), size);
    QString text(size / 2, Qt::Uninitialized);
    std::memcpy(text.data(), data, size_t(size));
    return text;
}

void GridRow::setCell(int i, QStringView text)
{
    const int cells = storedCells();
    if (i < 0 || (i >= cells && text.isEmpty()))
        return;  // an absent cell already reads as empty
    if (i >= cells) {
        // Reserves two bytes per character, enough whichever way the text ends up stored.
        grow(i + 1 - cells, int(text.size()) * 2);
        Block &b = *m_block;
        for (int k = cells; k < i; ++k)
            b.setEnd(k, b.bytes, true);  // empty cells in between
        // Setting the count to i makes appendCell write the text as cell i; e.g. 2 stored cells
        // and i = 5 leave cells 2 to 4 empty.
        b.cells = i;
        appendCell(text);
        return;
    }
    const bool latin1 = isLatin1(text);
    const int size = int(text.size()) * (latin1 ? 1 : 2);
    const int begin = m_block->begin(i);
    // Positive when the new text needs more bytes than the old: replacing 3 one-byte characters
    // with 5 gives a shift of 2.
    const int shift = size - (m_block->end(i) - begin);
    if (shift > 0 && m_block->byteCapacity - m_block->bytes < shift)
        grow(0, shift);
    Block &b = *m_block;
    const int oldEnd = b.end(i);
    if (shift != 0)
        std::memmove(b.data() + oldEnd + shift, b.data() + oldEnd, size_t(b.bytes - oldEnd));
    store(b.data() + begin, text, latin1);
    b.bytes += shift;
    b.setEnd(i, begin + size, latin1);
    // Each later end moves by shift bytes, which is 2 × shift in the raw value; with a negative
    // shift the unsigned sum wraps round to the right value.
    if (shift != 0)
        for (int k = i + 1; k < b.cells; ++k)
            b.setRawEnd(k, b.rawEnd(k) + quint32(shift) * 2);  // the flag bit stays
}

void GridRow::reserve(int cells, int bytes)
{
    const int cellCapacity = m_block ? m_block->cellCapacity : 0;
    const int byteCapacity = m_block ? m_block->byteCapacity : 0;
    if (cells > cellCapacity || bytes > byteCapacity)
        reallocate(std::max(cells, cellCapacity), std::max(bytes, byteCapacity));
}

void GridRow::squeeze()
{
    // Shrinks to exactly the stored cells and bytes; a row with neither loses its block.
    if (m_block && (m_block->cells < m_block->cellCapacity || m_block->bytes < m_block->byteCapacity))
        reallocate(m_block->cells, m_block->bytes);
}

void GridRow::truncate(int count)
{
    // Keeping as many cells as are stored, or more, changes nothing, styles included.
    if (count < 0 || count >= storedCells())
        return;
    m_block->bytes = m_block->begin(count);
    m_block->cells = count;
    if (m_style) {
        auto &cells = m_style->cells;
        // Drops the styles of columns past count, since cell count - 1 is column count; column 0
        // stays.
        cells.erase(cells.upper_bound(count), cells.end());
    }
}

void GridRow::insertCells(int i, int count)
{
    if (count > 0 && i >= 0 && i < storedCells()) {
        grow(count, 0);
        Block &b = *m_block;
        const int at = b.begin(i);
        // Ends are copied from the last one backwards so none is overwritten before it moves; the
        // new cells are empty and start where cell i did, so no text bytes move.
        for (int k = b.cells - 1; k >= i; --k)
            b.setRawEnd(k + count, b.rawEnd(k));
        for (int k = i; k < i + count; ++k)
            b.setEnd(k, at, true);
        b.cells += count;
    }
    if (m_style) {
        // Styles are keyed by grid column, which is cell index + 1.
        std::map<int, GridCellStyle> moved;
        for (auto &[c, s] : m_style->cells)
            moved.emplace(c > i ? c + count : c, std::move(s));
        m_style->cells = std::move(moved);
    }
}

void GridRow::removeCells(int i, int count)
{
    const int stored = storedCells();
    if (count > 0 && i >= 0 && i < stored) {
        Block &b = *m_block;
        // E.g. with 5 stored cells, removeCells(3, 4) removes only cells 3 and 4.
        const int last = std::min(stored, i + count);
        const int begin = b.begin(i);
        const int end = b.end(last - 1);
        std::memmove(b.data() + begin, b.data() + end, size_t(b.bytes - end));
        const int removed = end - begin;
        for (int k = last; k < stored; ++k)
            b.setRawEnd(k - (last - i), b.rawEnd(k) - quint32(removed) * 2);
        b.cells -= last - i;
        b.bytes -= removed;
    }
    if (m_style) {
        std::map<int, GridCellStyle> kept;
        for (auto &[c, s] : m_style->cells) {
            // Styles of columns i + 1 to i + count go with their cells and later ones move down by
            // count; this runs even when those cells were never stored.
            if (c <= i)
                kept.emplace(c, std::move(s));
            else if (c > i + count)
                kept.emplace(c - count, std::move(s));
        }
        m_style->cells = std::move(kept);
    }
}

void GridRow::grow(int moreCells, int moreBytes)
{
    const int cellCapacity = m_block ? m_block->cellCapacity : 0;
    const int byteCapacity = m_block ? m_block->byteCapacity : 0;
    const int cells = storedCells() + moreCells;
    const int bytes = textSize() + moreBytes;
    // Half as much again as before, so a row written cell by cell is not copied per cell.
    reallocate(cells <= cellCapacity ? cellCapacity : std::max(cells, cellCapacity + cellCapacity / 2),
               bytes <= byteCapacity ? byteCapacity : std::max(bytes, byteCapacity + byteCapacity / 2));
}

void GridRow::reallocate(int cellCapacity, int byteCapacity)
{
    if (cellCapacity == 0 && byteCapacity == 0) {
        std::free(std::exchange(m_block, nullptr));
        return;
    }
    const size_t size =
        sizeof(Block) + size_t(Block::endSize(byteCapacity)) * size_t(cellCapacity) + size_t(byteCapacity);
    // The same cell capacity and end width keep the header and ends where they are, so realloc can
    // resize the trailing text area and keep its contents; if it fails, the old block stays as it
    // was.
    if (m_block && m_block->cellCapacity == cellCapacity &&
        Block::endSize(m_block->byteCapacity) == Block::endSize(byteCapacity)) {
        // Only the room for texts changes, and the texts come last.
        void *moved = std::realloc(m_block, size);
        if (!moved)
            throw std::bad_alloc();
        m_block = static_cast<Block *>(moved);
        m_block->byteCapacity = byteCapacity;
        return;
    }
    auto *fresh = static_cast<Block *>(std::malloc(size));
    if (!fresh)
        throw std::bad_alloc();
    fresh->cells = storedCells();
    fresh->bytes = textSize();
    // Capacities are set before any end or text is written, as they decide the end width and where
    // data() starts.
    fresh->cellCapacity = cellCapacity;
    fresh->byteCapacity = byteCapacity;
    if (m_block) {
        // Ends are copied one by one because the new block may store them at another width; a byte
        // capacity above 0x7FFF switches to 32-bit ends.
        for (int k = 0; k < m_block->cells; ++k)
            fresh->setRawEnd(k, m_block->rawEnd(k));
        std::memcpy(fresh->data(), m_block->data(), size_t(m_block->bytes));
        std::free(m_block);
    }
    m_block = fresh;
}

GridRowStyle &GridRow::editStyle()
{
    if (!m_style)
        m_style = std::make_unique<GridRowStyle>();
    return *m_style;
}

const GridCellStyle *GridRow::cellStyle(int c) const
{
    if (!m_style)
        return nullptr;
    const auto it = m_style->cells.find(c);
    return it == m_style->cells.end() ? nullptr : &it->second;
}

// Creates the row style and a default cell style for column c when either is missing.
GridCellStyle &GridRow::editCellStyle(int c) { return editStyle().cells[c]; }
