#include "core/Password.h"

#include "platform/Gbk.h"

#include <QCryptographicHash>

QString PasswordDigest(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(ToGbk(password), QCryptographicHash::Md5).toHex());
}
