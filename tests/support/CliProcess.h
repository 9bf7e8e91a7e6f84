#pragma once
// tandrel-cli run as a user runs it: a separate process, its exit code, stdout and stderr.

#include <QProcess>
#include <QString>
#include <QStringList>

struct CliRun {
    int code;
    QString out, err;
};

inline CliRun RunTandrelCli(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("TANDREL_BIN_DIR") + "/tandrel-cli", args);
    if (!p.waitForFinished(60000))
        return {-1, {}, "timeout"};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
