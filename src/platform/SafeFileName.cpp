#include "platform/SafeFileName.h"

#include <QRegularExpression>

namespace {
constexpr int kMaxLength = 80;
}

QString SafeFileName(const QString &text)
{
    QString name;
    for (QChar c : text)
        name += (c.unicode() < 0x20 || c == QChar(0x7f) || QStringLiteral("<>:\"/\\|?*").contains(c)) ? QLatin1Char('_')
                                                                                                      : c;
    auto trimEnds = [](QString &n) {
        while (!n.isEmpty() && (n.front().isSpace() || n.front() == QLatin1Char('.')))
            n.remove(0, 1);
        while (!n.isEmpty() && (n.back().isSpace() || n.back() == QLatin1Char('.')))
            n.chop(1);
    };
    trimEnds(name);
    if (name.size() > kMaxLength) {
        name.truncate(kMaxLength);
        if (name.back().isHighSurrogate())
            name.chop(1);
        trimEnds(name);
    }
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(name).hasMatch())
        name += QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("_") : name;
}

QString UniqueFileName(const QDir &dir, const QString &base, const QString &extension, QSet<QString> &taken)
{
    const QStringList present = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QSet<QString> used = taken;
    for (const QString &p : present)
        used.insert(p.toLower());
    for (int n = 1;; ++n) {
        const QString name = (n == 1 ? base : QStringLiteral("%1(%2)").arg(base).arg(n)) + extension;
        if (!used.contains(name.toLower())) {
            taken.insert(name.toLower());
            return name;
        }
    }
}
