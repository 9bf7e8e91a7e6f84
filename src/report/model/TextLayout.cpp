#include "report/model/TextLayout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace {
const QChar kSeparator = QChar::LineSeparator;
// What the layout caches below keep: texts of at most this many characters,
// at most this many of them.
constexpr qsizetype kCachedLength = 100;
constexpr qsizetype kCachedTexts = 4096;

// CR LF, CR and LF each break the line.
QString withSeparators(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;  // shared, not copied
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += kSeparator;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += kSeparator;
        } else {
            out += c;
        }
    }
    return out;
}

// A code or a number ("HT-HD-20261213", "3×240+1×120", "-1,234.56") reads
// wrongly when split, so lines break only after spaces and next to Chinese
// characters; a run wider than the whole line breaks between characters.
bool isWide(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing marks stay with what they close, opening marks with what they open.
bool closes(char32_t c)
{
    const QChar::Category k = QChar::category(c);
    return k == QChar::Punctuation_Close || k == QChar::Punctuation_FinalQuote || k == QChar::Punctuation_Other;
}

bool opens(char32_t c)
{
    const QChar::Category k = QChar::category(c);
    return k == QChar::Punctuation_Open || k == QChar::Punctuation_InitialQuote;
}

bool isBlank(char32_t c) { return QChar::isSpace(c); }

bool mayBreakBetween(char32_t before, char32_t after)
{
    if (isBlank(after))
        return false;
    if (isBlank(before))
        return true;
    return (isWide(before) || isWide(after)) && !closes(after) && !opens(before);
}

char32_t codePointAt(const QString &text, int i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

int codePointLength(const QString &text, int i) { return codePointAt(text, i) > 0xFFFF ? 2 : 1; }

// Fills lines greedily with the unbreakable runs of a paragraph, each run
// followed by the blanks after it; blanks that end a line take no width.
class LineBreaker {
public:
    LineBreaker(const QString &text, const QFont &font, int width, std::vector<TWrappedLine> &lines)
        : m_text(text), m_metrics(font), m_width(width), m_lines(lines)
    {
    }

    void wrapParagraph(int start, int end) const
    {
        // Most cells hold one line that fits: measured once, not run by run.
        const qreal whole = advance(start, end);
        if (whole <= m_width) {
            addLine(start, end, whole);
            return;
        }
        int lineStart = start;
        qreal used = 0;
        for (int run = start; run < end;) {
            char32_t last = codePointAt(m_text, run);
            int runEnd = run + codePointLength(m_text, run);
            while (runEnd < end && !mayBreakBetween(last, codePointAt(m_text, runEnd))) {
                last = codePointAt(m_text, runEnd);
                runEnd += codePointLength(m_text, runEnd);
            }
            int inkEnd = runEnd;
            while (inkEnd > run && isBlank(m_text.at(inkEnd - 1).unicode()))
                --inkEnd;
            const qreal ink = advance(run, inkEnd);
            if (run > lineStart && used + ink > m_width) {
                addLine(lineStart, run);
                lineStart = run;
                used = 0;
            }
            if (run == lineStart && ink > m_width) {
                lineStart = breakByCharacters(run, inkEnd);
                used = advance(lineStart, runEnd);
            } else {
                used += advance(run, runEnd);
            }
            run = runEnd;
        }
        addLine(lineStart, end);
    }

private:
    qreal advance(int start, int end) const
    {
        if (end <= start)
            return 0;
        return m_metrics.horizontalAdvance(start == 0 && end == m_text.size() ? m_text
                                                                              : m_text.mid(start, end - start));
    }

    // Emits the full lines of a run too wide for any line; returns where the
    // rest of the run starts.
    int breakByCharacters(int start, int end) const
    {
        qreal used = 0;
        for (int i = start; i < end;) {
            const int n = codePointLength(m_text, i);
            const qreal w = advance(i, i + n);
            if (i > start && used + w > m_width) {
                addLine(start, i);
                start = i;
                used = 0;
            }
            used += w;
            i += n;
        }
        return start;
    }

    // measured: the advance of start … end when known.
    void addLine(int start, int end, qreal measured = -1) const
    {
        int inkEnd = end;
        while (inkEnd > start && isBlank(m_text.at(inkEnd - 1).unicode()))
            --inkEnd;
        m_lines.push_back({start, end - start, inkEnd == end && measured >= 0 ? measured : advance(start, inkEnd)});
    }

    const QString &m_text;
    const QFontMetricsF m_metrics;
    const int m_width;
    std::vector<TWrappedLine> &m_lines;
};

TWrappedText wrap(const QString &text, const TLogFont &font, int width)
{
    TWrappedText result;
    const TFontLineMetrics metrics = LineMetricsOfLogFont(font);
    result.lineHeight = metrics.height;
    result.ascent = metrics.ascent;
    result.text = withSeparators(text);
    if (result.text.endsWith(kSeparator))
        result.text.chop(1);
    const LineBreaker breaker(result.text, FontOfLogFont(font), qMax(0, width), result.lines);
    int start = 0;
    for (int end = int(result.text.indexOf(kSeparator)); end >= 0; end = int(result.text.indexOf(kSeparator, start))) {
        breaker.wrapParagraph(start, end);
        start = end + 1;
    }
    breaker.wrapParagraph(start, int(result.text.size()));
    return result;
}

struct WrapKey {
    TLogFont font;
    QString text;
    int width;
    bool operator==(const WrapKey &o) const { return width == o.width && font == o.font && text == o.text; }
};

size_t qHash(const WrapKey &key, size_t seed = 0)
{
    return qHashMulti(seed, QByteArrayView(key.font.bytes().data(), TLogFont::Size), key.text, key.width);
}
}  // namespace

// A cell's text is wrapped when the counting run measures it, again in the
// writing run and once more when its page is drawn, and reports repeat their
// texts (units, names, prices): short texts are wrapped once. Bounded: a
// report of many different texts starts afresh now and then, and long texts
// are not kept.
TWrappedText WrapText(const QString &text, const TLogFont &font, int width)
{
    if (text.size() > kCachedLength)
        return wrap(text, font, width);
    thread_local QHash<WrapKey, TWrappedText> cache;
    WrapKey key{font, text, width};
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    if (cache.size() >= kCachedTexts)
        cache.clear();
    return *cache.insert(std::move(key), wrap(text, font, width));
}

int MeasureTextHeight(const QString &text, const TLogFont &font, int width)
{
    const TWrappedText wrapped = WrapText(text.isEmpty() ? QStringLiteral("汉") : text, font, width);
    int height = int(wrapped.lines.size()) * wrapped.lineHeight;
    if (text.size() > 1 && text.endsWith(QLatin1String("\r\n")))
        height += wrapped.lineHeight;
    return height <= 0 ? 16 : height;
}

namespace {
// The box around the glyphs of a line drawn with its origin at (0, 0): each
// glyph's outline box (whole units, rounded outwards) at the position the
// painter's own layout gives it. Empty without any ink.
QRectF inkBox(const QPainter &painter, const QFont &font, const QString &text)
{
    QTextLayout layout(text, font, painter.device());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QRectF ink;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF box = raw.boundingRect(glyphs[i]);
            if (!box.isEmpty())
                ink |= box.translated(positions[i] - QPointF(0, line.ascent()));
        }
    }
    return ink;
}

struct InkKey {
    TLogFont font;
    QString text;
    Qt::LayoutDirection direction;
    int dpi;
    bool operator==(const InkKey &o) const
    {
        return font == o.font && text == o.text && direction == o.direction && dpi == o.dpi;
    }
};

size_t qHash(const InkKey &key, size_t seed = 0)
{
    return qHashMulti(seed, QByteArrayView(key.font.bytes().data(), TLogFont::Size), key.text, int(key.direction),
                      key.dpi);
}

// Reports repeat their texts (units, names, prices): each short text's ink
// box is worked out once. Bounded like the wrapped texts.
QRectF cachedInkBox(const QPainter &painter, const TLogFont &logFont, const QFont &font, const QString &text)
{
    if (text.size() > kCachedLength)
        return inkBox(painter, font, text);
    thread_local QHash<InkKey, QRectF> cache;
    const InkKey key{logFont, text, painter.layoutDirection(), painter.device() ? painter.device()->logicalDpiY() : 0};
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    if (cache.size() >= kCachedTexts)
        cache.clear();
    return *cache.insert(key, inkBox(painter, font, text));
}

// A PDF keeps each clip as drawing commands that cost more than the text
// itself, so a clip that would cut nothing is left out: for upright, plain
// fonts (no slant, no emboldening, no lines through or under the text) whose
// glyphs all lie inside it. Other devices always clip.
bool clipCutsNothing(const QPainter &painter, const TLogFont &logFont, const QFont &font, const QRectF &clip,
                     const std::vector<std::pair<QPointF, QString>> &lines)
{
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Pdf)
        return false;
    if (font.italic() || font.weight() > QFont::Normal || font.underline() || font.strikeOut() || font.overline())
        return false;
    for (const auto &[origin, text] : lines) {
        const QRectF ink = cachedInkBox(painter, logFont, font, text);
        if (!ink.isEmpty() && !clip.contains(ink.translated(origin)))
            return false;
    }
    return true;
}
}  // namespace

void DrawWrappedText(QPainter &painter, const QString &text, const TLogFont &font, int left, int right, int top,
                     int bottom, int horzAlign)
{
    if (text.isEmpty() || right <= left || bottom <= top)
        return;
    const TWrappedText wrapped = WrapText(text, font, right - left);
    std::vector<std::pair<QPointF, QString>> lines;
    int y = top;
    for (size_t i = 0; i < wrapped.lines.size(); ++i, y += wrapped.lineHeight) {
        if (i > 0 && y + wrapped.lineHeight > bottom)
            break;  // a last line that does not fit wholly is not drawn
        const TWrappedLine &line = wrapped.lines[i];
        qreal x = left;
        if (horzAlign == 1)
            x = left + (right - left - line.width) / 2;
        else if (horzAlign == 2)
            x = right - line.width;
        lines.emplace_back(QPointF(x, y + wrapped.ascent), wrapped.text.mid(line.start, line.length));
    }
    const QFont qfont = FontOfLogFont(font);
    const QRect clip(left, top, right - left, bottom - top);
    if (clipCutsNothing(painter, font, qfont, clip, lines)) {
        // Only the font changes: put back as it was, without saving the
        // painter's whole state.
        const QFont before = painter.font();
        painter.setFont(qfont);
        for (const auto &[origin, line] : lines)
            painter.drawText(origin, line);
        painter.setFont(before);
        return;
    }
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.setFont(qfont);
    for (const auto &[origin, line] : lines)
        painter.drawText(origin, line);
    painter.restore();
}
