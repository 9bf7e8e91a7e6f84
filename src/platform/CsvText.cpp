#include "platform/CsvText.h"

#include <QRegularExpression>

namespace {
bool readsAsNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?%?$"));
    return number.match(text).hasMatch();
}

bool startsLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return !readsAsNumber(text);
    default:
        return false;
    }
}
}  // namespace

QString CsvField(const QString &text)
{
    QString field = text;
    field.remove(QChar(0));
    if (startsLikeFormula(field))
        field.prepend(QLatin1Char('\''));
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')) &&
        !field.contains(QLatin1Char('\r')))
        return field;
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QString CsvLine(const QStringList &texts)
{
    QStringList fields;
    fields.reserve(texts.size());
    for (const QString &text : texts)
        fields << CsvField(text);
    return fields.join(QLatin1Char(','));
}
