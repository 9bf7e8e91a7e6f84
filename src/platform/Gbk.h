#pragma once
// Code page 936 (GBK) where texts meet bytes: template files, digests, byte widths.

#include <QByteArray>
#include <QString>

QByteArray ToGbk(const QString &text);
QString FromGbk(const QByteArray &bytes);
