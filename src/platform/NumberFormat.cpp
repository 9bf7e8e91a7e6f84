#include "platform/NumberFormat.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {
// Digits of |value| rounded half away from zero to `decimals` places, as an
// integer digit string and a fraction digit string of exactly `decimals` digits.
// Works on the shortest digits of the value in char buffers: grids format
// every number cell through here.
void roundedDigits(double value, int decimals, std::string &intPart, std::string &fracPart)
{
    // The shortest digits that read back as the value, then placed by the exponent.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view s(buffer, size_t(written.ptr - buffer));
    const size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.')
            digits += c;
    int exponent = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    // digits d1 d2 d3 ... stand for d1.d2d3... × 10^exponent
    const int pointAt = exponent + 1;  // digits before the point
    std::string fractionDigits;
    if (pointAt <= 0) {
        intPart = "0";
        fractionDigits = std::string(size_t(-pointAt), '0') + digits;
    } else if (size_t(pointAt) >= digits.size()) {
        intPart = digits + std::string(size_t(pointAt) - digits.size(), '0');
    } else {
        intPart = digits.substr(0, size_t(pointAt));
        fractionDigits = digits.substr(size_t(pointAt));
    }
    const std::string_view fraction = fractionDigits;
    const size_t wanted = size_t(decimals);
    const bool roundUp = fraction.size() > wanted && fraction[wanted] >= '5';
    fracPart.assign(fraction.substr(0, std::min(fraction.size(), wanted)));
    fracPart.resize(wanted, '0');
    if (!roundUp)
        return;
    std::string all = intPart + fracPart;
    int i = int(all.size()) - 1;
    for (; i >= 0; --i) {
        if (all[size_t(i)] == '9') {
            all[size_t(i)] = '0';
        } else {
            ++all[size_t(i)];
            break;
        }
    }
    if (i < 0)
        all.insert(all.begin(), '1');
    intPart = all.substr(0, all.size() - wanted);
    fracPart = all.substr(all.size() - wanted);
}

std::string grouped(const std::string &digits)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

bool hasNonZeroDigit(const std::string &digits)
{
    for (char c : digits)
        if (c >= '1' && c <= '9')
            return true;
    return false;
}

bool isNumberChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// A pattern taken apart once: literal prefix and suffix around the number part.
struct Pattern {
    QString text;
    QString prefix, suffix;
    int maxDecimals = 0;
    int minDecimals = 0;
    int minIntDigits = 0;
    bool grouping = false;

    explicit Pattern(const QString &pattern) : text(pattern)
    {
        int start = 0;
        while (start < pattern.size() && !isNumberChar(pattern.at(start)))
            ++start;
        int end = start;
        while (end < pattern.size() && isNumberChar(pattern.at(end)))
            ++end;
        prefix = pattern.left(start);
        suffix = pattern.mid(end);
        const QString number = pattern.mid(start, end - start);
        const int point = int(number.indexOf(QLatin1Char('.')));
        const QString intPattern = point < 0 ? number : number.left(point);
        const QString fracPattern = point < 0 ? QString() : number.mid(point + 1);
        maxDecimals = PatternDecimals(number);
        minDecimals = int(fracPattern.count(QLatin1Char('0')));
        minIntDigits = int(intPattern.count(QLatin1Char('0')));
        grouping = intPattern.contains(QLatin1Char(','));
    }
};

// Lists format column after column with the same pattern: keep the last one taken apart.
const Pattern &parsedPattern(const QString &pattern)
{
    thread_local Pattern last{QString()};
    if (last.text != pattern)
        last = Pattern(pattern);
    return last;
}
}  // namespace

int PatternDecimals(const QString &pattern)
{
    const int point = pattern.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    int n = 0;
    for (int i = point + 1;
         i < pattern.size() && (pattern.at(i) == QLatin1Char('0') || pattern.at(i) == QLatin1Char('#')); ++i)
        ++n;
    return n;
}

double RoundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    std::string i, f;
    roundedDigits(value, decimals, i, f);
    const std::string text = i + '.' + f;
    double r = 0;
    std::from_chars(text.data(), text.data() + text.size(), r);
    return value < 0 ? -r : r;
}

QString FormatNumber(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (pattern.isEmpty())
        return QString::number(value, 'g', QLocale::FloatingPointShortest);

    const Pattern &p = parsedPattern(pattern);
    std::string intPart, fracPart;
    roundedDigits(value, p.maxDecimals, intPart, fracPart);
    while (int(fracPart.size()) > p.minDecimals && fracPart.back() == '0')
        fracPart.pop_back();
    const size_t lead = intPart.find_first_not_of('0');
    intPart.erase(0, lead == std::string::npos ? intPart.size() : lead);
    if (int(intPart.size()) < p.minIntDigits)
        intPart.insert(0, size_t(p.minIntDigits) - intPart.size(), '0');
    if (p.grouping)
        intPart = grouped(intPart);

    const bool zero = !hasNonZeroDigit(intPart) && !hasNonZeroDigit(fracPart);
    std::string text = intPart;
    if (!fracPart.empty())
        text += '.' + fracPart;
    if (text.empty() && p.minIntDigits == 0 && zero)
        return p.prefix + p.suffix;  // "#" of zero shows nothing
    if (value < 0 && !zero)
        text.insert(text.begin(), '-');
    const QString number = QString::fromLatin1(text.data(), qsizetype(text.size()));
    return p.prefix.isEmpty() && p.suffix.isEmpty() ? number : p.prefix + number + p.suffix;
}
QString GeneralNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Fifteen significant digits hide a sum's binary noise; a figure of more
    // than thirteen integer digits still keeps its cents (fifteen digits
    // would round them off, and 'g' would turn it into an exponent that no
    // pattern prints right). Rounded on the shortest decimal form, as
    // FormatNumber rounds.
    const double magnitude = std::fabs(value);
    const int integerDigits = magnitude < 1 ? 0 : int(std::floor(std::log10(magnitude))) + 1;
    const int decimals = std::max(2, 15 - integerDigits);
    return FormatNumber(value, QStringLiteral("0.") + QString(decimals, QLatin1Char('#')));
}

double ParseNumber(const QString &text, bool *ok)
{
    bool good = false;
    const double v = text.trimmed().toDouble(&good);
    if (ok)
        *ok = good && std::isfinite(v);
    return good ? v : 0.0;
}
