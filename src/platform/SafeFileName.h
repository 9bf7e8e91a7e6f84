#pragma once
// File names made from any text (a customer's name) that every common file
// system takes: none of < > : " / \ | ? * or control characters (each becomes
// "_"), no blanks or dots at either end, not a device name of Windows (CON,
// PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension: "_" is added),
// at most 80 characters (well inside 255 bytes in UTF-8), never empty ("_").

#include <QDir>
#include <QSet>
#include <QString>

QString SafeFileName(const QString &text);

// A name in dir for base + extension (".pdf") that no file in dir has and
// that was not given before: base, then base(2), base(3) ... Names compare
// regardless of letter case, as some file systems do; taken keeps the names
// given so far (in lower case).
QString UniqueFileName(const QDir &dir, const QString &base, const QString &extension, QSet<QString> &taken);
