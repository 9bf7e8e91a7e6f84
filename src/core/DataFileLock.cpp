#include "core/DataFileLock.h"

#include "core/SqlUtil.h"
#include "core/uniData.h"

#include <QAtomicInt>
#include <QSqlQuery>

namespace {
QAtomicInt lockCounter;

bool isBusy(int code) { return code == 5 || code == 6; }  // SQLITE_BUSY, SQLITE_LOCKED
}  // namespace

DataFileGuard::DataFileGuard(const QString &dataFile)
{
    const QString name = dataFile + QStringLiteral(".lock");
    switch (m_lock.lock(name, FileLock::Open::CreateOrOpen, 3000)) {
    case FileLock::Result::Locked:
        return;
    case FileLock::Result::Busy:
        throw DbError(QStringLiteral("另一个程序正在还原或新建数据文件，请稍后再试。"),
                      QStringLiteral("lock file %1").arg(name));
    default:
        throw DbError(QStringLiteral("无法在数据文件夹中写入文件【%1】（没有写入权限）。").arg(name),
                      m_lock.errorString());
    }
}

// The file goes while still locked, so that the folder holds only the data file
// after a restore; a program waiting on it opens the next one.
DataFileGuard::~DataFileGuard() { m_lock.removeAndUnlock(); }

ExclusiveDataLock::ExclusiveDataLock(const QString &dataFile, int waitMs)
    : m_connection(QStringLiteral("tandrel-exclusive-%1").arg(lockCounter.fetchAndAddRelaxed(1)))
{
    try {
        QSqlDatabase db = OpenSqliteConnection(m_connection, dataFile);
        RunSql(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(waitMs));
        RunSql(db, QStringLiteral("BEGIN EXCLUSIVE"));  // reads the file and takes the lock at once
        m_held = true;
    } catch (const DbError &e) {
        release();
        if (isBusy(e.code()))
            throw DbError(QStringLiteral("数据文件正被其他程序使用，请先关闭使用它的程序，然后再试。"), e.details(),
                          e.code());
        // Otherwise SQLite cannot read the file: there is nothing to lock.
    }
}

ExclusiveDataLock::~ExclusiveDataLock() { release(); }

void ExclusiveDataLock::release()
{
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            if (m_held)
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_held = false;
}
