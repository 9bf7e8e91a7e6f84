#include "report/model/LogFont.h"

#include "platform/Gbk.h"
#include "report/model/ReportTypes.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {
// Faces of the original platform and what stands in for them here.
// clang-format off
const std::pair<const char *, const char *> kSubstitutes[] = {
    {"宋体", "Noto Serif CJK SC"},    {"新宋体", "Noto Serif CJK SC"}, {"SimSun", "Noto Serif CJK SC"},
    {"NSimSun", "Noto Serif CJK SC"}, {"仿宋", "Noto Serif CJK SC"},  {"仿宋_GB2312", "Noto Serif CJK SC"},
    {"FangSong", "Noto Serif CJK SC"}, {"楷体", "Noto Serif CJK SC"},  {"楷体_GB2312", "Noto Serif CJK SC"},
    {"KaiTi", "Noto Serif CJK SC"},   {"黑体", "Noto Sans CJK SC"},    {"SimHei", "Noto Sans CJK SC"},
    {"微软雅黑", "Noto Sans CJK SC"}, {"Microsoft YaHei", "Noto Sans CJK SC"},
    {"Times New Roman", "DejaVu Serif"}, {"Courier New", "DejaVu Sans Mono"}, {"Courier", "DejaVu Sans Mono"},
};
// clang-format on
const QString kLatinDefault = QStringLiteral("DejaVu Sans");
const QString kChineseDefault = QStringLiteral("Noto Sans CJK SC");
// Fonts beyond this many page units are no template's; the bound keeps a
// damaged record from asking for a font the size of a house.
constexpr int kMaxPixelSize = 1000;

QStringList familiesFor(const QString &face)
{
    QString first = face.trimmed();
    if (first.isEmpty() || !QFontDatabase::hasFamily(first)) {
        QString substitute = kLatinDefault;
        for (const auto &[name, sub] : kSubstitutes)
            if (first.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
                substitute = QString::fromUtf8(sub);
        first = substitute;
    }
    QStringList families{first};
    if (first != kChineseDefault)
        families << kChineseDefault;
    return families;
}

struct CachedFont {
    QFont font;
    TFontLineMetrics metrics;
};

const CachedFont &cached(const TLogFont &logFont)
{
    // One cache a thread: a report may be laid out outside the window's thread.
    thread_local std::unordered_map<std::string, CachedFont> cache;
    // Cells of a page mostly share one font: the last one found answers
    // without a key being built and hashed.
    thread_local TLogFont lastFont;
    thread_local const CachedFont *last = nullptr;
    if (last && lastFont == logFont)
        return *last;
    std::string key(logFont.bytes().data(), TLogFont::Size);
    auto it = cache.find(key);
    if (it != cache.end()) {
        lastFont = logFont;
        last = &it->second;
        return it->second;
    }

    QFont font;
    font.setFamilies(familiesFor(logFont.FaceName()));
    // Metrics must not depend on the device, so the screen and the PDF wrap alike.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Latin, digits and Chinese are drawn with the glyphs the font's character
    // map names. Shaped glyphs (the CJK faces' digits after Latin letters,
    // ligatures) have no character a PDF reader can extract: "BJ2024" would
    // read as "BJ". Scripts that need shaping are shaped all the same.
    font.setStyleStrategy(QFont::PreferNoShaping);
    const int h = logFont.lfHeight();
    int pixels = h < 0 ? -qMax(h, -kMaxPixelSize) : qMin(h, kMaxPixelSize);
    if (pixels == 0)
        pixels = Nearest(12.0 * ReportUnits::PixelsPerInch / 72);
    font.setPixelSize(pixels);
    if (h > 0) {
        // A positive height is the cell height (ascent + descent), not the character height.
        const int cell = QFontMetrics(font).height();
        if (cell > 0)
            font.setPixelSize(qMax(1, int(double(pixels) * pixels / cell + 0.5)));
    }
    const int weight = logFont.lfWeight();
    font.setWeight(weight <= 0 ? QFont::Normal : QFont::Weight(qBound(1, weight, 1000)));
    font.setItalic(logFont.lfItalic());
    font.setUnderline(logFont.lfUnderline());
    font.setStrikeOut(logFont.lfStrikeOut());
    const QFontMetrics metrics(font);
    if (cache.size() > 512)
        cache.clear();
    lastFont = logFont;
    last =
        &cache.emplace(std::move(key), CachedFont{font, TFontLineMetrics{qMax(1, metrics.height()), metrics.ascent()}})
             .first->second;
    return *last;
}
}  // namespace

TLogFont TLogFont::FromBytes(const char *bytes)
{
    TLogFont f;
    std::memcpy(f.m_bytes.data(), bytes, Size);
    return f;
}

int32_t TLogFont::int32At(int at) const
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(m_bytes[at + i]);
    return int32_t(v);
}

void TLogFont::setInt32At(int at, int32_t value)
{
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        m_bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

QString TLogFont::FaceName() const
{
    const char *face = m_bytes.data() + 28;
    const int length = int(strnlen(face, FaceNameSize));
    return FromGb18030(QByteArray(face, length));
}

void TLogFont::setFaceName(const QString &face)
{
    const QByteArray bytes = CutGb18030(ToGb18030(face), FaceNameSize - 1);
    const int n = int(bytes.size());
    std::memset(m_bytes.data() + 28, 0, FaceNameSize);
    std::memcpy(m_bytes.data() + 28, bytes.constData(), size_t(n));
}

int TLogFont::PointSize() const
{
    const int64_t h = lfHeight() < 0 ? -int64_t(lfHeight()) : lfHeight();
    return int(h * 720 / ReportUnits::PixelsPerInch / 10);
}

TLogFont DefaultLogFont()
{
    // Every new cell starts with it: made once, not encoded anew per cell.
    static const TLogFont font = MakeLogFont(QStringLiteral("Tahoma"), 12);
    return font;
}

TLogFont MakeLogFont(const QString &face, int pointSize, bool bold, bool italic, bool underline, bool strikeOut)
{
    TLogFont f;
    f.setHeight(-Nearest(pointSize * double(ReportUnits::PixelsPerInch) / 72));
    f.setWeight(bold ? 700 : 0);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    f.setCharSet(1);
    f.setFaceName(face);
    return f;
}

QFont FontOfLogFont(const TLogFont &logFont) { return cached(logFont).font; }

QStringList ReportChineseFamilies()
{
    QStringList families{kChineseDefault};
    for (const auto &[name, sub] : kSubstitutes) {
        const QString family = QString::fromUtf8(sub);
        if (family.contains(QLatin1String("CJK")) && !families.contains(family))
            families << family;
    }
    return families;
}

TFontLineMetrics LineMetricsOfLogFont(const TLogFont &logFont) { return cached(logFont).metrics; }
