#include "platform/GridRow.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

GridRow::GridRow(GridRow &&other) noexcept
    : m_block(std::exchange(other.m_block, nullptr)), m_style(std::move(other.m_style))
{
}

GridRow &GridRow::operator=(GridRow &&other) noexcept
{
    if (this != &other) {
        std::free(m_block);
        m_block = std::exchange(other.m_block, nullptr);
        m_style = std::move(other.m_style);
    }
    return *this;
}

GridRow::~GridRow() { std::free(m_block); }

QStringView GridRow::cell(int i) const
{
    if (i < 0 || i >= storedCells())
        return {};
    const int begin = m_block->begin(i);
    return QStringView(m_block->text() + begin, m_block->end(i) - begin);
}

void GridRow::setCell(int i, QStringView text)
{
    const int cells = storedCells();
    if (i < 0 || (i >= cells && text.isEmpty()))
        return;  // an absent cell already reads as empty
    const int length = int(text.size());
    if (i >= cells) {
        grow(i + 1 - cells, length);
        Block &b = *m_block;
        for (int k = cells; k < i; ++k)
            b.setEnd(k, b.chars);  // empty cells in between
        b.cells = i;
        appendCell(text);
        return;
    }
    const int begin = m_block->begin(i);
    const int shift = length - (m_block->end(i) - begin);
    if (shift > 0 && m_block->charCapacity - m_block->chars < shift)
        grow(0, shift);
    Block &b = *m_block;
    const int oldEnd = b.end(i);
    if (shift != 0)
        std::memmove(b.text() + oldEnd + shift, b.text() + oldEnd, size_t(b.chars - oldEnd) * sizeof(char16_t));
    if (length > 0)
        std::memcpy(b.text() + begin, text.data(), size_t(length) * sizeof(char16_t));
    b.chars += shift;
    if (shift != 0)
        for (int k = i; k < b.cells; ++k)
            b.setEnd(k, b.end(k) + shift);
}

void GridRow::reserve(int cells, int chars)
{
    const int cellCapacity = m_block ? m_block->cellCapacity : 0;
    const int charCapacity = m_block ? m_block->charCapacity : 0;
    if (cells > cellCapacity || chars > charCapacity)
        reallocate(std::max(cells, cellCapacity), std::max(chars, charCapacity));
}

void GridRow::squeeze()
{
    if (m_block && (m_block->cells < m_block->cellCapacity || m_block->chars < m_block->charCapacity))
        reallocate(m_block->cells, m_block->chars);
}

void GridRow::truncate(int count)
{
    if (count < 0 || count >= storedCells())
        return;
    m_block->chars = m_block->begin(count);
    m_block->cells = count;
    if (m_style) {
        auto &cells = m_style->cells;
        cells.erase(cells.upper_bound(count), cells.end());
    }
}

void GridRow::insertCells(int i, int count)
{
    if (count > 0 && i >= 0 && i < storedCells()) {
        grow(count, 0);
        Block &b = *m_block;
        const int at = b.begin(i);
        for (int k = b.cells - 1; k >= i; --k)
            b.setEnd(k + count, b.end(k));
        for (int k = i; k < i + count; ++k)
            b.setEnd(k, at);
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
        const int last = std::min(stored, i + count);
        const int begin = b.begin(i);
        const int end = b.end(last - 1);
        std::memmove(b.text() + begin, b.text() + end, size_t(b.chars - end) * sizeof(char16_t));
        const int removed = end - begin;
        for (int k = last; k < stored; ++k)
            b.setEnd(k - (last - i), b.end(k) - removed);
        b.cells -= last - i;
        b.chars -= removed;
    }
    if (m_style) {
        std::map<int, GridCellStyle> kept;
        for (auto &[c, s] : m_style->cells) {
            if (c <= i)
                kept.emplace(c, std::move(s));
            else if (c > i + count)
                kept.emplace(c - count, std::move(s));
        }
        m_style->cells = std::move(kept);
    }
}

void GridRow::grow(int moreCells, int moreChars)
{
    const int cellCapacity = m_block ? m_block->cellCapacity : 0;
    const int charCapacity = m_block ? m_block->charCapacity : 0;
    const int cells = storedCells() + moreCells;
    const int chars = textLength() + moreChars;
    // Half as much again as before, so a row written cell by cell is not copied per cell.
    reallocate(cells <= cellCapacity ? cellCapacity : std::max(cells, cellCapacity + cellCapacity / 2),
               chars <= charCapacity ? charCapacity : std::max(chars, charCapacity + charCapacity / 2));
}

void GridRow::reallocate(int cellCapacity, int charCapacity)
{
    if (cellCapacity == 0 && charCapacity == 0) {
        std::free(std::exchange(m_block, nullptr));
        return;
    }
    const size_t size = sizeof(Block) + size_t(Block::endSize(charCapacity)) * size_t(cellCapacity) +
                        size_t(charCapacity) * sizeof(char16_t);
    if (m_block && m_block->cellCapacity == cellCapacity &&
        Block::endSize(m_block->charCapacity) == Block::endSize(charCapacity)) {
        // Only the room for texts changes, and the texts come last.
        void *moved = std::realloc(m_block, size);
        if (!moved)
            throw std::bad_alloc();
        m_block = static_cast<Block *>(moved);
        m_block->charCapacity = charCapacity;
        return;
    }
    auto *fresh = static_cast<Block *>(std::malloc(size));
    if (!fresh)
        throw std::bad_alloc();
    fresh->cells = storedCells();
    fresh->chars = textLength();
    fresh->cellCapacity = cellCapacity;
    fresh->charCapacity = charCapacity;
    if (m_block) {
        for (int k = 0; k < m_block->cells; ++k)
            fresh->setEnd(k, m_block->end(k));
        std::memcpy(fresh->text(), m_block->text(), size_t(m_block->chars) * sizeof(char16_t));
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

GridCellStyle &GridRow::editCellStyle(int c) { return editStyle().cells[c]; }
