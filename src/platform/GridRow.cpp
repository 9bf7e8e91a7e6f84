#include "platform/GridRow.h"

QStringView GridRow::cell(int i) const
{
    if (i < 0 || i >= int(m_ends.size()))
        return {};
    const int begin = i == 0 ? 0 : m_ends[i - 1];
    return QStringView(m_text).mid(begin, m_ends[i] - begin);
}

void GridRow::setCell(int i, QStringView text)
{
    if (i < 0)
        return;
    if (i >= int(m_ends.size())) {
        if (text.isEmpty())
            return;  // an absent cell already reads as empty
        const int end = int(m_text.size());
        m_ends.resize(i, end);  // empty cells in between
        m_text.append(text);
        m_ends.push_back(int(m_text.size()));
        return;
    }
    const int begin = i == 0 ? 0 : m_ends[i - 1];
    const int oldLength = m_ends[i] - begin;
    m_text.replace(begin, oldLength, text.data(), text.size());
    const int shift = int(text.size()) - oldLength;
    if (shift != 0)
        for (size_t k = i; k < m_ends.size(); ++k)
            m_ends[k] += shift;
}

void GridRow::truncate(int count)
{
    if (count < 0 || count >= int(m_ends.size()))
        return;
    m_text.truncate(count == 0 ? 0 : m_ends[count - 1]);
    m_ends.resize(count);
    if (m_style) {
        auto &cells = m_style->cells;
        cells.erase(cells.upper_bound(count), cells.end());
    }
}

void GridRow::insertCells(int i, int count)
{
    if (i < int(m_ends.size())) {
        const int at = i == 0 ? 0 : m_ends[i - 1];
        m_ends.insert(m_ends.begin() + i, count, at);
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
    const int stored = int(m_ends.size());
    if (i < stored) {
        const int last = std::min(stored, i + count);
        const int begin = i == 0 ? 0 : m_ends[i - 1];
        const int removed = m_ends[last - 1] - begin;
        m_text.remove(begin, removed);
        m_ends.erase(m_ends.begin() + i, m_ends.begin() + last);
        for (size_t k = i; k < m_ends.size(); ++k)
            m_ends[k] -= removed;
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
