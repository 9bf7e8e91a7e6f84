#include "core/ProductKeys.h"

#include "core/SqlUtil.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {
// "3.50" → "3.5", "1.0" → "1", "095" → "95".
QString plainDigits(const QString &number)
{
    QString n = number;
    if (n.contains(QLatin1Char('.'))) {
        while (n.endsWith(QLatin1Char('0')))
            n.chop(1);
        if (n.endsWith(QLatin1Char('.')))
            n.chop(1);
    }
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')) && n.at(1) != QLatin1Char('.'))
        n.remove(0, 1);
    return n;
}

// Most texts hold no voltage; they are passed by without a pattern.
bool mayHoldVoltage(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = HalfWidth(text.at(i));
        if (c == QLatin1Char('/'))
            return true;
        if (!c.isDigit())
            continue;
        qsizetype j = i + 1;
        while (j < text.size() && text.at(j).isSpace())
            ++j;
        if (j < text.size() && QStringView(u"kKvV").contains(HalfWidth(text.at(j))))
            return true;
    }
    return false;
}

}  // namespace

QChar HalfWidth(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return c;
    if (u >= 0xFF01 && u <= 0xFF5E)
        return QChar(char16_t(u - 0xFEE0));
    if (u == 0x3000 || u == 0x00A0)
        return QLatin1Char(' ');
    if ((u >= 0x2010 && u <= 0x2015) || u == 0x2212)
        return QLatin1Char('-');
    return c;
}

QString HalfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = HalfWidth(c);
    return out;
}

VoltageSplit SplitVoltage(const QString &text)
{
    // U0/U with its unit, or without it after a dash or a space ("YJV-0.6/1"), or
    // one figure with its unit ("1kV"); never a figure inside a specification.
    static const QRegularExpression pair(
        QStringLiteral("(?<![\\d.*+])(\\d+(?:\\.\\d+)?)\\s*/\\s*(\\d+(?:\\.\\d+)?)\\s*(KV|V)(?![A-Z])"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bare(
        QStringLiteral("(?:^|(?<=[\\s-]))(\\d+(?:\\.\\d+)?)/(\\d+(?:\\.\\d+)?)(?=\\s|$|-)"));
    static const QRegularExpression single(QStringLiteral("(?<![\\d.*+/])(\\d+(?:\\.\\d+)?)\\s*(KV|V)(?![A-Z])"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (!mayHoldVoltage(text))
        return {text, {}};  // the keys make it half-width
    const QString half = HalfWidth(text);
    VoltageSplit s{half, {}};
    QRegularExpressionMatch m = pair.match(half);
    if (m.hasMatch()) {
        s.voltage =
            plainDigits(m.captured(1)) + QLatin1Char('/') + plainDigits(m.captured(2)) + m.captured(3).toUpper();
    } else if (m = bare.match(half); m.hasMatch()) {
        // Without a unit: figures up to 35 are kilovolts (0.6/1, 8.7/15, 26/35), larger ones volts (450/750).
        const QString unit = m.captured(2).toDouble() <= 35 ? QStringLiteral("KV") : QStringLiteral("V");
        s.voltage = plainDigits(m.captured(1)) + QLatin1Char('/') + plainDigits(m.captured(2)) + unit;
    } else if (m = single.match(half); m.hasMatch()) {
        s.voltage = plainDigits(m.captured(1)) + m.captured(2).toUpper();
    } else {
        return s;
    }
    s.rest = half.left(m.capturedStart()) + QLatin1Char(' ') + half.mid(m.capturedEnd());
    return s;
}

std::optional<double> RatedVolts(const QString &voltage)
{
    static const QRegularExpression form(QStringLiteral("^(?:[\\d.]+/)?([\\d.]+)(KV|V)$"));
    const QRegularExpressionMatch m = form.match(voltage);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double u = m.captured(1).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return m.captured(2) == QLatin1String("KV") ? u * 1000 : u;
}

QString ModelKey(const QString &model)
{
    QString key;
    key.reserve(model.size());
    for (QChar c : model)
        if (c = HalfWidth(c); !c.isSpace() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            key += c.toUpper();
    return key;
}

QString SpecKey(const QString &spec)
{
    static const QString areas[] = {QStringLiteral("MM²"), QStringLiteral("MM2"),      QStringLiteral("㎜²"),
                                    QStringLiteral("㎟"),  QStringLiteral("平方毫米"), QStringLiteral("平方")};
    QString s;
    s.reserve(spec.size());
    for (QChar c : spec)
        if (c = HalfWidth(c); !c.isSpace())
            s += c.toUpper();
    for (const QString &a : areas)
        if (s.contains(a))
            s.remove(a);
    // Walked by hand: the catalogue's keys are built for every product of an import.
    QString key;
    key.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const bool between = i > 0 && i + 1 < s.size() && s.at(i - 1).isDigit() && s.at(i + 1).isDigit();
        if (between && (c == QLatin1Char('X') || c == QChar(0x00D7) || c == QLatin1Char('*'))) {
            key += QLatin1Char('*');
        } else if (c.isDigit()) {
            qsizetype end = i;
            while (end < s.size() && s.at(end).isDigit())
                ++end;
            if (end + 1 < s.size() && s.at(end) == QLatin1Char('.') && s.at(end + 1).isDigit())
                for (++end; end < s.size() && s.at(end).isDigit();)
                    ++end;
            key += plainDigits(s.mid(i, end - i));
            i = end - 1;
        } else {
            key += c;
        }
    }
    // A dash left at either end by a voltage or a model cut away is no part of it.
    while (key.startsWith(QLatin1Char('-')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('-')))
        key.chop(1);
    // One core is the area alone: "1×2.5" is "2.5".
    if (key.startsWith(QLatin1String("1*")) && key.indexOf(QLatin1Char('*'), 2) < 0 && !key.contains(QLatin1Char('+')))
        key.remove(0, 2);
    return key;
}

QString InquiryKey(const QString &modelKey, const QString &specKey) { return modelKey + QLatin1Char('|') + specKey; }

QString ProductMatchKey(const QString &model, const QString &spec)
{
    return InquiryKey(ModelKey(SplitVoltage(model).rest), SpecKey(SplitVoltage(spec).rest));
}

void FillProductMatchKeys(const QSqlDatabase &db)
{
    struct Row {
        QVariant id, model, spec;
    };
    std::vector<Row> rows;
    for (QSqlQuery q =
             RunSql(db, QStringLiteral("select FModelID,FXinghao,FGuige from cqproduct where FMatchKey is null"));
         q.next();)
        rows.push_back({q.value(0), q.value(1), q.value(2)});
    if (rows.empty())
        return;
    DbTransaction transaction(db);
    SqlStatement update(db,
                        QStringLiteral("update cqproduct set FMatchKey=? where FModelID=? and FMatchKey is null and "
                                       "coalesce(FXinghao,'')=? and coalesce(FGuige,'')=?"));
    for (const Row &r : rows) {
        const QString model = r.model.toString(), spec = r.spec.toString();
        update.run({ProductMatchKey(model, spec), r.id, model, spec});
    }
    transaction.commit();
}
