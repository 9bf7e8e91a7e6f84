#pragma once
#include <QString>

// The stored form of a password: MD5 over its GBK bytes, 32 lower-case hex digits.
QString PasswordDigest(const QString &password);
