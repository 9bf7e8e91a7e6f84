#include "costing/CableCode.h"

#include "core/KnowledgeTables.h"

#include <QRegularExpression>
#include <optional>

namespace {
struct Letter {
    QString code, part, meaning;
};

// The rows of the library's table of model code letters.
const std::vector<Letter> &letters()
{
    static const std::vector<Letter> rows = [] {
        std::vector<Letter> r;
        for (const KnowledgeTopic &topic : KnowledgeTopics())
            if (QLatin1String(topic.table) == QLatin1String("pik_codeletter"))
                for (const auto &row : topic.rows)
                    r.push_back(
                        {QString::fromUtf8(row.at(0)), QString::fromUtf8(row.at(1)), QString::fromUtf8(row.at(2))});
        return r;
    }();
    return rows;
}

QString S(const char *text) { return QString::fromUtf8(text); }

// The longest code of this position that the text holds at i, with its meaning.
std::optional<Letter> codeAt(const QString &text, int i, const char *part)
{
    std::optional<Letter> best;
    for (const Letter &l : letters())
        if (l.part == S(part) && QStringView(text).mid(i).startsWith(l.code) &&
            (!best || l.code.size() > best->code.size()))
            best = l;
    return best;
}

std::optional<Compound> compoundOf(const QString &meaning)
{
    if (meaning.contains(S("交联")))
        return Compound::Xlpe;
    if (meaning.contains(S("无卤")))
        return Compound::Lszh;
    if (meaning.contains(S("聚氯乙烯")))
        return Compound::Pvc;
    if (meaning.contains(S("聚乙烯")) || meaning.contains(S("聚烯烃")))
        return Compound::Pe;
    return std::nullopt;
}

QString notUnderstood(const QString &whole, const QString &part)
{
    return S("型号「%1」中的「%2」无法识别").arg(whole, part);
}

QString notCalculated(const QString &whole, const Letter &l)
{
    return S("型号「%1」中的「%2」(%3)不在计算范围内").arg(whole, l.code, l.meaning);
}

// Prefix letters: W, D, Z with its class letter, N with the customary H.
QString readPrefix(const QString &prefix, const QString &whole, CableConstruction &c)
{
    const char *part = "燃烧特性(前缀)";
    int i = 0;
    while (i < prefix.size()) {
        const std::optional<Letter> l = codeAt(prefix, i, part);
        if (!l)
            return notUnderstood(whole, prefix.mid(i));
        i += l->code.size();
        const QChar next = i < prefix.size() ? prefix.at(i) : QChar();
        if (l->code == QLatin1String("W")) {
            c.halogenFree = true;
        } else if (l->code == QLatin1String("D")) {
            c.lowSmoke = true;
        } else if (l->code == QLatin1String("Z")) {
            c.flameRetardant = true;
            // ZA..ZD as the table names them; ZR is the customary plain flame-retardant mark.
            if (next == QLatin1Char('R') || (!next.isNull() && l->meaning.contains(QString(QLatin1Char('Z')) + next)))
                ++i;
        } else if (l->code == QLatin1String("N")) {
            c.fireResistant = true;
            if (next == QLatin1Char('H') && l->meaning.contains(QStringLiteral("NH")))
                ++i;
        }
    }
    c.prefix = prefix;
    return {};
}

// The model proper, left to right: category, conductor, insulation, aluminium
// (YJLV), sheath, soft conductor (BVR), screen, armour and outer sheath digits.
QString readBody(const QString &body, const QString &whole, CableConstruction &c)
{
    int i = 0;
    if (const auto l = codeAt(body, i, "类别"); l && l->code == QLatin1String("K")) {
        c.family = CableFamily::Control;
        i += l->code.size();
    } else if (const auto w = codeAt(body, i, "类别(首位)")) {
        c.family = w->meaning.contains(S("软")) ? CableFamily::Flexible : CableFamily::Wiring;
        c.flexibleConductor = c.family == CableFamily::Flexible;
        i += w->code.size();
    }
    bool conductorRead = false;
    const auto conductor = [&] {
        if (const auto l = codeAt(body, i, "导体")) {
            c.aluminium = l->meaning.contains(S("铝"));
            conductorRead = true;
            i += l->code.size();
        }
    };
    conductor();
    const auto insulation = codeAt(body, i, "绝缘");
    const std::optional<Compound> insulationCompound = insulation ? compoundOf(insulation->meaning) : std::nullopt;
    if (!insulationCompound)
        return i < body.size() ? notUnderstood(whole, body.mid(i)) : S("型号「%1」缺少绝缘代号").arg(whole);
    c.insulation = *insulationCompound;
    i += insulation->code.size();
    if (!conductorRead)
        conductor();
    if (const auto l = codeAt(body, i, "护套")) {
        const std::optional<Compound> sheath = compoundOf(l->meaning);
        if (!sheath)
            return notCalculated(whole, *l);
        c.sheathed = true;
        c.sheath = *sheath;
        i += l->code.size();
    }
    if (c.family == CableFamily::Wiring)
        if (const auto l = codeAt(body, i, "导体(B之后)")) {
            c.flexibleConductor = true;
            i += l->code.size();
        }
    if (const auto l = codeAt(body, i, "屏蔽")) {
        if (!l->meaning.contains(S("编织")))
            return notCalculated(whole, *l);
        c.screened = true;
        i += l->code.size();
    }
    if (i < body.size() && body.at(i).isDigit()) {
        const auto armour = codeAt(body, i, "铠装(第一位数字)");
        if (!armour)
            return notUnderstood(whole, body.mid(i));
        if (armour->meaning.contains(S("非磁性")))
            return notCalculated(whole, *armour);
        c.armour = armour->meaning.contains(S("钢带")) ? Armour::SteelTape : Armour::SteelWire;
        const auto outer = codeAt(body, i + 1, "外护套(第二位数字)");
        const std::optional<Compound> outerCompound = outer ? compoundOf(outer->meaning) : std::nullopt;
        if (!outerCompound)
            return notUnderstood(whole, body.mid(i));
        c.outerSheath = *outerCompound;
        i += 2;
    }
    if (const auto l = codeAt(body, i, "结构(末位)"); l && i + l->code.size() == body.size())
        return notCalculated(whole, *l);
    if (i < body.size())
        return notUnderstood(whole, body.mid(i));
    const bool needsSheath =
        c.family == CableFamily::Power || c.family == CableFamily::Control || c.armour != Armour::None;
    if (needsSheath && !c.sheathed)
        return S("型号「%1」缺少护套代号").arg(whole);
    return {};
}

// The voltages each family is worked out for; the first is taken when none is written.
QStringList voltagesOf(CableFamily family)
{
    switch (family) {
    case CableFamily::Power:
        return {QStringLiteral("0.6/1kV")};
    case CableFamily::Control:
        return {QStringLiteral("450/750V")};
    case CableFamily::Wiring:
        return {QStringLiteral("450/750V"), QStringLiteral("300/500V")};
    case CableFamily::Flexible:
        return {QStringLiteral("300/500V")};
    }
    return {};
}
}  // namespace

int CableConstruction::conductorClass(double area) const
{
    if (flexibleConductor)
        return 5;
    switch (family) {
    case CableFamily::Power:
        return 2;
    case CableFamily::Control:
        return 1;
    case CableFamily::Wiring:
        return area <= 6 ? 1 : 2;
    case CableFamily::Flexible:
        return 5;
    }
    return 2;
}

int CableConstruction::coreCount() const
{
    int n = 0;
    for (const CoreGroup &g : cores)
        n += g.cores;
    return n;
}

CableCodeResult ReadCableCode(const QString &model, const QString &spec)
{
    CableCodeResult r;
    CableConstruction &c = r.construction;
    const QString whole = model.trimmed();
    QStringList parts = whole.toUpper().replace(QChar(u'－'), QLatin1Char('-')).split(QLatin1Char('-'));
    static const QRegularExpression voltage(QStringLiteral("^(\\d+(?:\\.\\d+)?)/(\\d+(?:\\.\\d+)?)(K?)V$"));
    QString writtenVoltage;
    if (parts.size() > 1 && parts.last().contains(QLatin1Char('/'))) {
        const QRegularExpressionMatch m = voltage.match(parts.last());
        if (!m.hasMatch()) {
            r.error = notUnderstood(whole, parts.last());
            return r;
        }
        writtenVoltage = m.captured(1) + QLatin1Char('/') + m.captured(2) + (m.captured(3).isEmpty() ? QStringLiteral("V") : QStringLiteral("kV"));
        parts.removeLast();
    }
    if (parts.size() > 2 || parts.contains(QString())) {
        r.error = notUnderstood(whole, parts.size() > 2 ? parts.mid(2).join(QLatin1Char('-')) : whole);
        return r;
    }
    if (parts.size() == 2) {
        r.error = readPrefix(parts.at(0), whole, c);
        if (r.error.isEmpty())
            r.error = readBody(parts.at(1), whole, c);
    } else {
        // Without a hyphen a prefix may lead the letters ("ZRYJV"); the longest
        // prefix first, or "ZRYJV" would read as Z + RYJV.
        r.error = readBody(parts.at(0), whole, c);
        for (int k = std::min<int>(5, parts.at(0).size() - 1); !r.error.isEmpty() && k >= 1; --k) {
            CableConstruction tried;
            if (readPrefix(parts.at(0).left(k), whole, tried).isEmpty() &&
                readBody(parts.at(0).mid(k), whole, tried).isEmpty()) {
                c = tried;
                r.error.clear();
            }
        }
    }
    if (!r.error.isEmpty())
        return r;
    const QStringList voltages = voltagesOf(c.family);
    if (!writtenVoltage.isEmpty() && !voltages.contains(writtenVoltage)) {
        r.error = S("型号「%1」的电压「%2」不在计算范围内（可计算：%3）")
                      .arg(whole, writtenVoltage, voltages.join(QStringLiteral("、")));
        return r;
    }
    c.voltage = writtenVoltage;
    c.cores = ParseSpecification(spec.trimmed());
    if (c.cores.empty())
        r.error = S("规格「%1」无法识别").arg(spec);
    return r;
}
