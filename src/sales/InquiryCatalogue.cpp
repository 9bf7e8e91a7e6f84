#include "sales/InquiryCatalogue.h"

#include "core/SqlUtil.h"
#include "sales/InquiryText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {
QString key(const QString &modelKey, const QString &specKey) { return modelKey + QLatin1Char('|') + specKey; }

bool hasLetter(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Volts above this are not taken for a product that names no voltage.
constexpr double kLowVoltage = 1000;
}  // namespace

InquiryCatalogue InquiryCatalogue::Load(const QSqlDatabase &db)
{
    InquiryCatalogue c;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select FModelID,FName,FXinghao,FGuige,FUnit from cqproduct where FHide=0 "
                                  "order by FModelID")) ||
        !q.exec())
        throw DbError(QStringLiteral("无法读取电缆产品库。"), q.lastError().text());
    while (q.next())
        c.add({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
               q.value(4).toString(), {}});
    return c;
}

void InquiryCatalogue::add(const CatalogueProduct &product)
{
    CatalogueProduct p = product;
    const VoltageSplit model = SplitVoltage(p.model), spec = SplitVoltage(p.spec);
    if (p.voltage.isEmpty())
        p.voltage = model.voltage.isEmpty() ? spec.voltage : model.voltage;
    const int index = size();
    m_byKey[key(ModelKey(model.rest), SpecKey(spec.rest))] << index;
    m_byId.insert(p.modelId, index);
    m_products.push_back(std::move(p));
}

void InquiryCatalogue::lookUp(const QString &model, const QString &spec, QList<int> &found) const
{
    const QString m = ModelKey(model), s = SpecKey(spec);
    if (m.isEmpty() || s.isEmpty())
        return;
    const auto it = m_byKey.constFind(key(m, s));
    if (it == m_byKey.cend())
        return;
    for (int i : *it)
        if (!found.contains(i))
            found << i;
}

QList<int> InquiryCatalogue::findInOne(const QString &text) const
{
    QList<int> found;
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int k = 1; k < words.size(); ++k)
        lookUp(words.mid(0, k).join(QString()), words.mid(k).join(QString()), found);
    if (!found.isEmpty())
        return found;
    // Written without a blank ("BV2.5mm²", "YJV22-3×70"): the specification
    // starts with a digit after a model that has a letter.
    const QString compact = words.join(QString());
    for (qsizetype i = 1; i < compact.size(); ++i)
        if (compact.at(i).isDigit() && hasLetter(QStringView(compact).left(i)))
            lookUp(compact.left(i), compact.mid(i), found);
    return found;
}

QList<int> InquiryCatalogue::withVoltage(QList<int> found, const QString &voltage) const
{
    if (voltage.isEmpty())
        return found;
    const std::optional<double> asked = RatedVolts(voltage);
    found.removeIf([&](int i) {
        const QString &has = m_products[size_t(i)].voltage;
        if (has.isEmpty())
            return !asked || *asked > kLowVoltage;
        if (has == voltage)
            return false;
        // "1KV" and "0.6/1KV" name the same rating; two pairs must be equal.
        const bool bothPairs = has.contains(QLatin1Char('/')) && voltage.contains(QLatin1Char('/'));
        return bothPairs || !asked || RatedVolts(has) != asked;
    });
    return found;
}

QList<int> InquiryCatalogue::find(const QString &modelText, const QString &specText, const QString &voltageText) const
{
    const VoltageSplit model = SplitVoltage(modelText), spec = SplitVoltage(specText);
    QString voltage = SplitVoltage(voltageText).voltage;
    if (voltage.isEmpty())
        voltage = model.voltage.isEmpty() ? spec.voltage : model.voltage;
    QList<int> found;
    if (!spec.rest.trimmed().isEmpty())
        lookUp(model.rest, spec.rest, found);
    if (found.isEmpty())
        found = findInOne(model.rest + QLatin1Char(' ') + spec.rest);
    std::sort(found.begin(), found.end());
    return withVoltage(found, voltage);
}
