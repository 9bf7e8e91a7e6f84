#include "report/run/ReportSums.h"

#include "platform/NumberFormat.h"
#include "report/model/ReportTypes.h"

namespace {
struct SumName {
    TSumFunction function;
    const char *prefix;  // upper-cased, with the opening parenthesis
    const char *name;    // as the messages spell it
};
const SumName kSumNames[] = {
    {TSumFunction::Page, "`SUMPAGE(", "`Sumpage()"},
    {TSumFunction::All, "`SUMALL(", "`SumAll()"},
    {TSumFunction::Before, "`SUMBEFORE(", "`SumBefore()"},
    {TSumFunction::Through, "`SUMTHROUGH(", "`SumThrough()"},
};
}  // namespace

std::optional<TSumFunction> SumFunctionOf(const QString &text)
{
    const QString upper = AsciiUpper(text.left(12));
    for (const SumName &s : kSumNames)
        if (upper.startsWith(QLatin1String(s.prefix)))
            return s.function;
    return std::nullopt;
}

QString EvaluateSumText(const QString &text, const TColumnSums &sums, const QString &format, TSumFunction function,
                        const std::function<void(const QString &)> &message)
{
    QString name;
    for (const SumName &s : kSumNames)
        if (s.function == function)
            name = QLatin1String(s.name);
    const QString wrong = QStringLiteral("统计时发生错误，请检查%1设置是否正确").arg(name);
    const int open = text.indexOf(QLatin1Char('('));
    const int close = text.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0) {
        message(wrong);
        return {};
    }
    const QString expression = text.mid(open + 1, close - open - 1);
    double value = 0;
    QChar op = QLatin1Char('+');
    int pos = 0;
    while (true) {
        int next = pos;
        while (next < expression.size() && expression.at(next) != QLatin1Char('+') &&
               expression.at(next) != QLatin1Char('-'))
            ++next;
        bool ok = false;
        const int column = expression.mid(pos, next - pos).trimmed().toInt(&ok, 10);
        if (!ok) {
            message(wrong);
            return {};
        }
        if (column == 0)
            message(QStringLiteral("模板文件中%1括号内参数不应为零").arg(name));
        const double sum = column >= 1 && column <= int(sums.size()) ? sums[size_t(column - 1)] : 0.0;
        value = op == QLatin1Char('+') ? value + sum : value - sum;
        if (next >= expression.size())
            break;
        op = expression.at(next);
        pos = next + 1;
    }
    if (value == 0)
        return {};
    return format.isEmpty() ? GeneralNumber(value) : FormatNumber(value, format);
}

QString PageNumberText(const QString &text, int page, int total)
{
    const QString upper = AsciiUpper(text);
    if (upper == QLatin1String("`PAGENUM"))
        return QStringLiteral("第 %1 页").arg(page);
    if (upper == QLatin1String("`PAGENUM/"))
        return QStringLiteral("第 %1/%2 页").arg(page).arg(total);
    if (upper == QLatin1String("`PAGENUM-"))
        return QStringLiteral("第 %1-%2 页").arg(total).arg(page);
    return {};
}
