#include "core/Backup.h"

#include "core/DataFile.h"
#include "core/SqlUtil.h"
#include "core/uniData.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

void BackupDataFile(TfrmData &data, const QString &target)
{
    if (QFileInfo::exists(target))
        throw DbError(QStringLiteral("文件已存在，备份失败。"));
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        RunSql(data.db(), QStringLiteral("VACUUM INTO ?"), {partial});
    } catch (const DbError &e) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("备份失败：%1").arg(e.message()));
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("备份失败：无法写入文件 %1").arg(target));
    }
}

QString RestoreDataFile(TfrmData &data, const QString &source)
{
    QString why;
    if (!IsProgramDataFile(source, &why))
        throw DbError(QStringLiteral("还原失败：%1").arg(why));
    const QString dataFile = data.DataFile();
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(dataFile).canonicalFilePath())
        throw DbError(QStringLiteral("还原失败：不能用正在使用的数据文件还原。"));

    const QString kept = dataFile + QStringLiteral(".") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                         QStringLiteral(".bak");
    data.Disconnect();
    QString error;
    if (!QFile::rename(dataFile, kept)) {
        error = QStringLiteral("还原失败：无法保留原数据文件。");
    } else if (!QFile::copy(source, dataFile)) {
        QFile::remove(dataFile);
        QFile::rename(kept, dataFile);
        error = QStringLiteral("还原失败：无法复制文件 %1").arg(source);
    } else {
        // A backup on read-only media must not make the data file read-only.
        QFile::setPermissions(dataFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    data.Connect(dataFile);
    if (!error.isEmpty())
        throw DbError(error);
    return kept;
}
