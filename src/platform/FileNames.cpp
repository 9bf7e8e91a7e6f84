#include "platform/FileNames.h"

#include <QRegularExpression>

QString SafeFileName(const QString &text)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    return text.trimmed().replace(forbidden, QStringLiteral("_"));
}
