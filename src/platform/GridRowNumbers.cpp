#include "platform/GridRowNumbers.h"

#include <numeric>

namespace {
// The number a text is the plain decimal form of (no sign, no leading zero,
// at most nine digits), else 0.
int plainNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 9 || text.front() == u'0')
        return 0;
    int n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}
}  // namespace

QString GridRowNumbers::text(int i) const
{
    const int code = m_codes[size_t(i)];
    if (code > 0)
        return QString::number(code);
    return code == 0 ? QString() : m_texts[size_t(-1 - code)];
}

void GridRowNumbers::setText(int i, const QString &text)
{
    if (text.isEmpty())
        return setCode(i, 0);
    if (const int n = plainNumber(text))
        return setCode(i, n);
    int &code = m_codes[size_t(i)];
    if (code < 0) {
        m_texts[size_t(-1 - code)] = text;
        return;
    }
    if (m_freeTexts.empty()) {
        m_texts.push_back(text);
        code = -int(m_texts.size());
    } else {
        const int place = m_freeTexts.back();
        m_freeTexts.pop_back();
        m_texts[size_t(place)] = text;
        code = -1 - place;
    }
}

void GridRowNumbers::numberAll()
{
    std::iota(m_codes.begin(), m_codes.end(), 1);
    m_texts.clear();
    m_freeTexts.clear();
}

void GridRowNumbers::insert(int i, int count) { m_codes.insert(m_codes.begin() + i, size_t(count), 0); }

void GridRowNumbers::erase(int i, int count)
{
    const auto first = m_codes.begin() + i, last = first + count;
    for (auto it = first; it != last; ++it)
        release(*it);
    m_codes.erase(first, last);
}

void GridRowNumbers::assign(int count)
{
    m_codes.assign(size_t(count), 0);
    m_texts.clear();
    m_freeTexts.clear();
}

void GridRowNumbers::setCode(int i, int code)
{
    int &old = m_codes[size_t(i)];
    release(old);
    old = code;
}

void GridRowNumbers::release(int code)
{
    if (code >= 0)
        return;
    m_texts[size_t(-1 - code)].clear();
    m_freeTexts.push_back(-1 - code);
}
