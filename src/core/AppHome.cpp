#include "core/AppHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString optionValue(const QStringList &arguments, const QString &name)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == name && i + 1 < arguments.size())
            return arguments.at(i + 1);
        if (a.startsWith(name + QLatin1Char('=')))
            return a.mid(name.size() + 1);
    }
    return {};
}
}  // namespace

QString ResolveAppHome(const QStringList &arguments)
{
    QString home = optionValue(arguments, QStringLiteral("--home"));
    if (home.isEmpty())
        home = qEnvironmentVariable("TANDREL_HOME");
    if (home.isEmpty()) {
        // An installed program never writes beside itself, even where it could
        // (a prefix the user owns); a portable one keeps everything together.
        const QString exeDir = QCoreApplication::applicationDirPath();
        home = (InstalledShareFolder().isEmpty() && !exeDir.isEmpty() && QFileInfo(exeDir).isWritable())
                   ? exeDir
                   : UserDataHome();
    }
    return QDir(home).absolutePath();
}

QString UserDataHome()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .absoluteFilePath(QStringLiteral("tandrel"));
}

QString InstalledShareFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (exeDir.isEmpty())
        return {};
    const QString share = QDir(exeDir).absoluteFilePath(QStringLiteral("../share/tandrel"));
    return QFileInfo(share).isDir() ? QDir::cleanPath(share) : QString();
}

QString DataFolder(const QString &home) { return QDir(home).absoluteFilePath(QStringLiteral("data")); }

QString DataFilePath(const QString &home)
{
    return QDir(DataFolder(home)).absoluteFilePath(QStringLiteral("dozara.db"));
}

QString TempFolder(const QString &home) { return QDir(home).absoluteFilePath(QStringLiteral("Temp")); }
