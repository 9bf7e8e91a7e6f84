#include "platform/CsvFile.h"

#include "platform/Gbk.h"

#include <QFile>
#include <QStringDecoder>

namespace {
[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw SpreadsheetError(QStringLiteral("文件【%1】不能读取：%2。").arg(path, why));
}
}  // namespace

QString DecodeCsvBytes(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return FromGb18030(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QList<QStringList> ParseCsvText(const QString &text, const QString &path, const SpreadsheetLimits &limits)
{
    const qsizetype firstEnd = text.indexOf(QLatin1Char('\n'));
    const QStringView firstLine = QStringView(text).left(firstEnd < 0 ? text.size() : firstEnd);
    const QChar separator = firstLine.contains(QLatin1Char('\t')) && !firstLine.contains(QLatin1Char(','))
                                ? QLatin1Char('\t')
                                : QLatin1Char(',');
    QList<QStringList> rows;
    QStringList row;
    QString field;
    qsizetype width = 0;
    qint64 cells = 0;
    bool quoted = false, fieldStarted = false;
    const auto endField = [&] {
        if (row.size() >= limits.maxColumns)
            refuse(path, QStringLiteral("超过 %1 列").arg(limits.maxColumns));
        row << field;
        field.clear();
        fieldStarted = false;
    };
    const auto endRow = [&] {
        endField();
        if (rows.size() >= limits.maxRows)
            refuse(path, QStringLiteral("超过 %1 行").arg(limits.maxRows));
        cells += row.size();
        width = std::max(width, row.size());
        if (cells > limits.maxCells || qint64(rows.size() + 1) * width > limits.maxCells)
            refuse(path, QStringLiteral("超过 %1 个单元格").arg(limits.maxCells));
        rows << row;
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QChar(0))
            refuse(path, QStringLiteral("文件中有二进制数据，不是文本文件"));
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = fieldStarted = true;
        } else if (c == separator) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        refuse(path, QStringLiteral("引号没有结束"));
    if (!field.isEmpty() || !row.isEmpty())
        endRow();
    for (QStringList &r : rows)
        while (r.size() < width)
            r << QString();
    return rows;
}

QList<QStringList> ReadCsvFile(const QString &path, const SpreadsheetLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(path, file.errorString());
    if (file.size() > limits.maxFileBytes)
        refuse(path, QStringLiteral("文件超过 %1 MB").arg(limits.maxFileBytes >> 20));
    return ParseCsvText(DecodeCsvBytes(file.readAll()), path, limits);
}
