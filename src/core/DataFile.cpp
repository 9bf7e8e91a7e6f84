#include "core/DataFile.h"

#include "core/AppHome.h"
#include "core/DataFileSchema.h"
#include "core/InitialRows.h"
#include "core/SqlUtil.h"
#include "core/UpgradeDatabase.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include "core/uniData.h"

namespace {
QAtomicInt scratchCounter;

// Runs fn on a private connection to file, closing it whatever happens.
template <typename Fn>
void withConnection(const QString &file, Fn fn)
{
    const QString name = QStringLiteral("tandrel-scratch-%1").arg(scratchCounter.fetchAndAddRelaxed(1));
    try {
        QSqlDatabase db = OpenSqliteConnection(name, file);
        fn(db);
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    QSqlDatabase::removeDatabase(name);
}
}  // namespace

void CreateDataFile(const QString &path)
{
    const QString partial = path + QStringLiteral(".new");
    QFile::remove(partial);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw DbError(QStringLiteral("无法创建文件夹：%1").arg(QFileInfo(path).absolutePath()));
    try {
        withConnection(partial, [](QSqlDatabase &db) {
            DbTransaction transaction(db);
            CreateSchema(db);
            InsertInitialRows(db);
            UpgradeDatabase(db);
            transaction.commit();
            db.close();
        });
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("无法写入数据文件：%1").arg(path));
    }
}

bool EnsureHome(const QString &home)
{
    for (const QString &dir : {home, DataFolder(home), TempFolder(home)})
        if (!QDir().mkpath(dir))
            throw DbError(QStringLiteral("无法创建文件夹：%1").arg(dir));
    if (QFileInfo::exists(DataFilePath(home)))
        return false;
    CreateDataFile(DataFilePath(home));
    return true;
}

bool IsProgramDataFile(const QString &path, QString *why)
{
    auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取文件：%1").arg(path));
    if (file.read(16) != QByteArrayLiteral("SQLite format 3\0"))
        return fail(QStringLiteral("文件不是本系统的数据文件：%1").arg(path));
    file.close();
    bool ours = false;
    try {
        withConnection(path, [&ours](QSqlDatabase &db) {
            ours = TableExists(db, QStringLiteral("pisysparameter")) &&
                   TableExists(db, QStringLiteral("picxGridsetting")) && TableExists(db, QStringLiteral("cqsalequote"));
            db.close();
        });
    } catch (const DbError &e) {
        return fail(QStringLiteral("文件不是本系统的数据文件：%1").arg(path));
    }
    return ours ? true : fail(QStringLiteral("文件不是本系统的数据文件：%1").arg(path));
}
