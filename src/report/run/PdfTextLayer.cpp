/*
 * Rewrites a PDF's ToUnicode character maps so that CJK radical and stroke code points read as
 * ideographs instead. entriesOf parses each map's bfchar and bfrange sections into a code-to-text
 * table. MendToUnicodeMap passes every text through IdeographOfRadical, which prefers the
 * ideograph whose glyph a radical shares in the report's Chinese faces. MendPdfTextLayer reads the
 * file through qpdf, collects the maps that changed, closes qpdf, and then appends those maps as
 * an incremental update.
 */
#include "report/run/PdfTextLayer.h"

#include "report/model/LogFont.h"
#include "report/model/ReportError.h"
#include "report/run/CjkRadicals.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <cstdlib>
#include <map>
#include <memory>
// qpdf's C interface: its C++ headers (11.3) do not compile as C++20 here.
#include <qpdf/qpdf-c.h>

namespace {
// Hexadecimal strings of a map: codes of two bytes, texts in UTF-16BE.
uint codeOf(const QString &hex) { return hex.toUInt(nullptr, 16); }

// Each group of four hex digits becomes one UTF-16 unit, and trailing digits short of four are
// dropped; for example "00480069" gives "Hi".
QString textOf(const QString &hex)
{
    QString text;
    for (int i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
    return text;
}

// The inverse of textOf: each unit becomes four uppercase digits, so U+6237 gives "6237", and a
// surrogate pair stays as two units.
QByteArray hexOf(const QString &text)
{
    QByteArray hex;
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// The code-to-text entries of the map's bfchar and bfrange sections.
std::map<uint, QString> entriesOf(const QString &cmap)
{
    // Ordered by code, so the rebuilt map lists codes in ascending order; a code defined twice
    // keeps its last text.
    std::map<uint, QString> entries;
    static const QRegularExpression section(QStringLiteral("begin(bfchar|bfrange)(.*?)end\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]*)>|\\[|\\]"));
    for (auto m = section.globalMatch(cmap); m.hasNext();) {
        const QRegularExpressionMatch s = m.next();
        const bool range = s.captured(1) == QLatin1String("bfrange");
        QStringList tokens;  // hex strings, "[" and "]"
        for (auto t = token.globalMatch(s.captured(2)); t.hasNext();) {
            const QRegularExpressionMatch tm = t.next();
            // Brackets are kept as they are and hex strings lose their angle brackets, giving one
            // flat list that the loop below indexes.
            tokens << (tm.captured(0).startsWith(QLatin1Char('<')) ? tm.captured(1) : tm.captured(0));
        }
        // A bfchar section is read in pairs; an odd token left at the end is ignored.
        for (int i = 0; i < tokens.size();) {
            if (!range) {
                if (i + 1 < tokens.size())
                    entries[codeOf(tokens[i])] = textOf(tokens[i + 1]);
                i += 2;
                continue;
            }
            // A range needs first, last and a third token; an incomplete tail ends the section.
            if (i + 2 >= tokens.size())
                break;
            const uint first = codeOf(tokens[i]), last = codeOf(tokens[i + 1]);
            if (tokens[i + 2] == QLatin1String("[")) {
                int j = i + 3;
                // The array form gives one text per code, up to "]"; for example <0010> <0012>
                // [<0041> <0042>] maps 0x10 to "A" and 0x11 to "B".
                for (uint code = first; j < tokens.size() && tokens[j] != QLatin1String("]"); ++j, ++code)
                    entries[code] = textOf(tokens[j]);
                i = j + 1;
            } else {
                // Consecutive codes: the last unit of the text counts up.
                QString text = textOf(tokens[i + 2]);
                // For example, <0020> <0022> <4E00> maps 0x20, 0x21 and 0x22 to U+4E00, U+4E01 and
                // U+4E02; the 0x10000 cap bounds the loop even when last is huge.
                for (uint code = first; code <= last && code - first < 0x10000 && !text.isEmpty(); ++code) {
                    entries[code] = text;
                    text.back() = QChar(char16_t(text.back().unicode() + 1));
                }
                i += 3;
            }
        }
    }
    return entries;
}

// Covers Unicode's CJK Radicals Supplement, Kangxi Radicals and Ideographic Description blocks,
// plus CJK Strokes.
bool isRadicalOrStroke(char32_t c) { return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x31C0 && c <= 0x31EF); }

// Radicals and strokes with the ideograph whose glyph they share in the
// report's Chinese faces: in a simplified-Chinese face the door radical is
// drawn as 户, where Unicode's equivalent is the traditional 戶.
QHash<char32_t, char32_t> glyphTwins()
{
    QHash<char32_t, char32_t> twins;
    QString ideographs, radicals;
    // Extension A and the unified block, skipping U+4DC0–U+4DFF; every code point is in the BMP,
    // so index i of the string lines up with index i of the glyph list.
    for (char32_t c = 0x3400; c <= 0x9FFF; ++c)
        if (c <= 0x4DBF || c >= 0x4E00)
            ideographs += QString::fromUcs4(&c, 1);
    for (char32_t c = 0x2E80; c <= 0x31EF; ++c)
        if (isRadicalOrStroke(c))
            radicals += QString::fromUcs4(&c, 1);
    // An earlier family wins, because a radical is only added while it is still absent.
    for (const QString &family : ReportChineseFamilies()) {
        QFont font(family);
        font.setPixelSize(16);
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid())
            continue;
        QHash<quint32, char32_t> ideographOfGlyph;
        const QList<quint32> glyphs = raw.glyphIndexesForString(ideographs);
        // When several ideographs share a glyph, the lowest code point is kept; glyph 0 is never
        // stored, so a radical missing from the face cannot pair with an ideograph missing from
        // it.
        for (qsizetype i = 0; i < glyphs.size() && i < ideographs.size(); ++i)
            if (glyphs[i] != 0 && !ideographOfGlyph.contains(glyphs[i]))
                ideographOfGlyph.insert(glyphs[i], ideographs.at(i).unicode());
        const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
        for (qsizetype i = 0; i < radicalGlyphs.size() && i < radicals.size(); ++i) {
            const char32_t radical = radicals.at(i).unicode();
            if (!twins.contains(radical) && ideographOfGlyph.contains(radicalGlyphs[i]))
                twins.insert(radical, ideographOfGlyph.value(radicalGlyphs[i]));
        }
    }
    return twins;
}

// Works on code points, so characters outside the BMP pass through whole.
QString mended(const QString &text, const std::function<char32_t(char32_t)> &ideographOf)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        const char32_t u = ideographOf(c);
        out += QString::fromUcs4(&u, 1);
    }
    return out;
}
}  // namespace

// Any other character is returned unchanged; a radical uses its glyph twin and otherwise falls
// back to EquivalentUnifiedIdeograph.
char32_t IdeographOfRadical(char32_t c)
{
    if (!isRadicalOrStroke(c))
        return c;
    // Built once, on the first radical seen, so the font scan only runs when a map actually holds
    // one.
    static const QHash<char32_t, char32_t> twins = glyphTwins();
    return twins.value(c, EquivalentUnifiedIdeograph(c));
}

QByteArray MendToUnicodeMap(const QByteArray &cmap, const std::function<char32_t(char32_t)> &ideographOf)
{
    // Latin-1 keeps every byte of the map, and the hex digits and keywords that entriesOf reads
    // are all ASCII.
    std::map<uint, QString> entries = entriesOf(QString::fromLatin1(cmap));
    bool changed = false;
    for (auto &[code, text] : entries) {
        const QString m = mended(text, ideographOf);
        changed = changed || m != text;
        text = m;
    }
    // An empty result tells the caller to leave the map's stream as it is.
    if (!changed)
        return {};
    // The whole map is rewritten, including unchanged entries, because it replaces the old stream;
    // any ranges come out expanded as single bfchar entries.
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most 100 entries a section.
    for (auto it = entries.begin(); it != entries.end();) {
        // For example, 250 entries give sections of 100, 100 and 50.
        QByteArray section;
        int n = 0;
        for (; it != entries.end() && n < 100; ++it, ++n)
            section += '<' + QByteArray::number(it->first, 16).rightJustified(4, '0').toUpper() + "> <" +
                       hexOf(it->second) + ">\n";
        out += QByteArray::number(n) + " beginbfchar\n" + section + "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

namespace {
// One qpdf document; its errors become ReportError.
class QpdfDocument {
public:
    // Errors and warnings are kept quiet, so failures reach the caller only through check.
    explicit QpdfDocument(const QString &path) : m_path(path), m_q(qpdf_init())
    {
        qpdf_silence_errors(m_q);
        qpdf_set_suppress_warnings(m_q, QPDF_TRUE);
    }
    ~QpdfDocument() { qpdf_cleanup(&m_q); }
    QpdfDocument(const QpdfDocument &) = delete;
    QpdfDocument &operator=(const QpdfDocument &) = delete;
    qpdf_data get() const { return m_q; }

    // Warnings alone pass; an error bit throws a ReportError naming the path, with qpdf's full
    // error text when one is available.
    void check(QPDF_ERROR_CODE code) const
    {
        if (!(code & QPDF_ERRORS))
            return;
        const QString detail =
            qpdf_has_error(m_q) ? QString::fromUtf8(qpdf_get_error_full_text(m_q, qpdf_get_error(m_q))) : QString();
        throw ReportError(QStringLiteral("无法写入文件：%1").arg(m_path), detail);
    }

private:
    QString m_path;
    qpdf_data m_q;
};
}  // namespace

namespace {
// Where the file's last cross-reference section starts, from its tail.
qint64 lastXrefOffset(QFile &file)
{
    // startxref is looked for only in the last 1024 bytes, or in the whole file if it is shorter.
    const qint64 tail = qMin<qint64>(file.size(), 1024);
    if (!file.seek(file.size() - tail))
        return -1;
    const QByteArray end = file.read(tail);
    const qsizetype at = end.lastIndexOf("startxref");
    if (at < 0)
        return -1;
    bool ok = false;
    // 9 skips the keyword itself; a tail "startxref\n12345\n%%EOF" yields 12345, and anything
    // unparsable yields -1.
    const qint64 offset = end.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    return ok ? offset : -1;
}

struct MendedMap {
    int id = 0;
    int generation = 0;
    QByteArray cmap;
};
}  // namespace

// The mended maps are appended as an update of the file (new versions of
// their objects, a cross-reference section for them and a trailer pointing
// back to the previous one), as PDF allows: the pages and fonts stay where
// the writer put them, and the work and memory do not grow with the pages.
void MendPdfTextLayer(const QString &path)
{
    std::vector<MendedMap> maps;
    QByteArray trailer;
    {
        // The scope ends the qpdf document before the file is reopened for writing.
        QpdfDocument doc(path);
        qpdf_data q = doc.get();
        doc.check(qpdf_read(q, QFile::encodeName(path).constData(), nullptr));
        // Object numbers run from 1 to /Size − 1; only generation-0 objects are examined.
        const int size = qpdf_oh_get_int_value_as_int(q, qpdf_oh_get_key(q, qpdf_get_trailer(q), "/Size"));
        QSet<int> seen;
        for (int id = 1; id < size; ++id) {
            const qpdf_oh object = qpdf_get_object_by_id(q, id, 0);
            if (!qpdf_oh_is_dictionary(q, object) || !qpdf_oh_has_key(q, object, "/ToUnicode"))
                continue;
            const qpdf_oh map = qpdf_oh_get_key(q, object, "/ToUnicode");
            if (!qpdf_oh_is_stream(q, map) || !qpdf_oh_is_indirect(q, map))
                continue;
            const int mapId = qpdf_oh_get_object_id(q, map);
            // Fonts that share a map rewrite it only once.
            if (seen.contains(mapId))
                continue;
            seen.insert(mapId);
            unsigned char *data = nullptr;
            size_t length = 0;
            doc.check(qpdf_oh_get_stream_data(q, map, qpdf_dl_generalized, nullptr, &data, &length));
            // The buffer that qpdf returns is released with free when this iteration ends, even if
            // the mend throws.
            const std::unique_ptr<unsigned char, decltype(&std::free)> owned(data, &std::free);
            QByteArray mendedMap = MendToUnicodeMap(QByteArray(reinterpret_cast<const char *>(data), qsizetype(length)),
                                                    IdeographOfRadical);
            if (!mendedMap.isEmpty())
                maps.push_back({mapId, qpdf_oh_get_generation(q, map), std::move(mendedMap)});
        }
        // If no map changed, the file is left untouched.
        if (maps.empty())
            return;
        // The trailer's text is kept so the update can repeat its entries; the mended objects keep
        // their ids below /Size, so /Size stays valid.
        trailer = qpdf_oh_unparse(q, qpdf_get_trailer(q));
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw ReportError(QStringLiteral("无法写入文件：%1（%2）").arg(path, file.errorString()));
    const qint64 previous = lastXrefOffset(file);
    if (previous < 0 || !trailer.contains(">>"))
        throw ReportError(QStringLiteral("无法写入文件：%1").arg(path), QStringLiteral("no cross-reference table"));
    // The leading newline separates the update from the previous %%EOF.
    QByteArray update = "\n";
    QByteArray xref = "xref\n";
    for (const MendedMap &m : maps) {
        // Each object's offset is the current end of the file plus the update bytes queued before
        // it.
        const qint64 offset = file.size() + update.size();
        // One subsection per object; each entry is 10 + 1 + 5 + 4 = 20 bytes, as cross-reference
        // entries require.
        xref += QByteArray::number(m.id) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + ' ' +
                QByteArray::number(m.generation).rightJustified(5, '0') + " n\r\n";
        // The stream is written without a filter, so /Length is simply the map's byte count.
        update += QByteArray::number(m.id) + ' ' + QByteArray::number(m.generation) + " obj\n<< /Length " +
                  QByteArray::number(m.cmap.size()) + " >>\nstream\n" + m.cmap + "\nendstream\nendobj\n";
    }
    const qint64 xrefAt = file.size() + update.size();
    // Qt's writer makes one section; a file updated before points back to its last.
    static const QRegularExpression prev(QStringLiteral("/Prev\\s+\\d+"));
    trailer = QString::fromLatin1(trailer).remove(prev).toLatin1();
    // /Prev goes just before the trailer's final ">>", chaining the new section to the previous
    // one.
    trailer.insert(trailer.lastIndexOf(">>"), " /Prev " + QByteArray::number(previous) + ' ');
    update += xref + "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    // A short write or a failed flush throws with Qt's error text.
    if (!file.seek(file.size()) || file.write(update) != update.size() || !file.flush())
        throw ReportError(QStringLiteral("无法写入文件：%1（%2）").arg(path, file.errorString()));
}
