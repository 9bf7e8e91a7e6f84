#include "platform/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {
bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}
}  // namespace

QByteArray ToGbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString FromGbk(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

// Report files hold many short texts: ASCII, the same bytes in GB18030, takes
// no converter, and the others share one per thread (opening one costs more
// than most texts take to convert).
QByteArray ToGb18030(const QString &text)
{
    if (!text.isEmpty() && isAscii(text))
        return text.toLatin1();
    thread_local QStringEncoder encoder("GB18030");
    encoder.resetState();
    return encoder.encode(text);
}

QString FromGb18030(const QByteArray &bytes)
{
    if (!bytes.isEmpty() && isAscii(bytes))
        return QString::fromLatin1(bytes);
    thread_local QStringDecoder decoder("GB18030");
    decoder.resetState();
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    decoder = QStringDecoder("GB18030");  // resetState() keeps the error mark
    return FromGbk(bytes);
}

QByteArray CutGb18030(const QByteArray &bytes, int limit)
{
    int n = 0;
    while (n < bytes.size()) {
        int step = 1;
        if (uint8_t(bytes[n]) >= 0x81) {
            const bool four = n + 1 < bytes.size() && bytes[n + 1] >= '0' && bytes[n + 1] <= '9';
            step = four ? 4 : 2;
        }
        if (n + step > limit)
            break;
        n += step;
    }
    return bytes.left(qMin(n, int(bytes.size())));
}
