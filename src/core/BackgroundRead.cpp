#include "core/BackgroundRead.h"

#include "core/SqlDialect.h"
#include "core/SqlUtil.h"
#include "core/uniData.h"

#include <QMutex>
#include <QSqlDriver>
#include <atomic>
#include <sqlite3.h>

// One read: what it runs, and what stop() needs to reach its statement while
// the worker's connection runs it.
struct BackgroundRead::Task {
    Read read;
    QString source;  // the asking connection's name, cloned by the worker
    std::atomic<bool> stopped = false;
    QMutex mutex;
    sqlite3 *file = nullptr;   // the data file's connection, while it runs
    qint64 serverProcess = 0;  // the server's process of the connection, while it runs
    std::exception_ptr error;
};

namespace {
thread_local const std::atomic<bool> *runningStop = nullptr;

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}
}  // namespace

// Lives in the worker thread and runs the reads there, one after another.
class BackgroundRead::Worker : public QObject {
public:
    ~Worker() override { closeConnection(); }

    void run(Task &task)
    {
        if (task.stopped)
            return;
        try {
            const QSqlDatabase db = connection(task.source);
            {
                QMutexLocker lock(&task.mutex);
                if (task.stopped)
                    return;
                task.file = sqliteHandle(db);
                task.serverProcess = m_serverProcess;
            }
            // Whatever way the read ends, stop() no longer reaches its statement.
            struct Running {
                Task &t;
                explicit Running(Task &task) : t(task) { runningStop = &t.stopped; }
                ~Running()
                {
                    runningStop = nullptr;
                    QMutexLocker lock(&t.mutex);
                    t.file = nullptr;
                    t.serverProcess = 0;
                }
            } running(task);
            task.read(db);
        } catch (...) {
            task.error = std::current_exception();
            // A broken or busy connection is not kept; the next read opens a new one.
            closeConnection();
        }
        if (!m_serverProcess)
            closeConnection();
    }

private:
    QSqlDatabase connection(const QString &source)
    {
        if (source != m_source)
            closeConnection();
        if (m_name.isEmpty()) {
            const QString name = NewConnectionName();
            const QSqlDatabase db = OpenConnectionLike(name, source);
            m_name = name;
            m_source = source;
            if (IsServerStore(db))
                m_serverProcess = SqlScalar(db, QStringLiteral("select pg_backend_pid()")).toLongLong();
        }
        return QSqlDatabase::database(m_name, false);
    }

    void closeConnection()
    {
        if (m_name.isEmpty())
            return;
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
        m_source.clear();
        m_serverProcess = 0;
    }

    QString m_name;  // the worker's connection, while open
    QString m_source;
    qint64 m_serverProcess = 0;  // set while a server connection is kept
};

BackgroundRead::BackgroundRead(QObject *parent) : QObject(parent), m_worker(new Worker)
{
    m_worker->moveToThread(&m_thread);
    // The worker and its connection end in the thread they belong to, as it finishes.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

BackgroundRead::~BackgroundRead()
{
    stop();
    m_thread.quit();
    m_thread.wait();
}

bool BackgroundRead::StopRequested() { return runningStop && runningStop->load(); }

void BackgroundRead::start(const QSqlDatabase &db, Read read)
{
    stop();
    m_db = db;
    m_error = nullptr;
    m_stopped = false;
    auto task = std::make_shared<Task>();
    task->read = std::move(read);
    task->source = db.connectionName();
    m_task = task;
    // Reads queue in the worker; one stopped just now ends before this one starts.
    QMetaObject::invokeMethod(m_worker, [this, task, worker = m_worker] {
        worker->run(*task);
        // Never with a BackgroundRead already gone: its end waits for this thread.
        QMetaObject::invokeMethod(this, [this, task] { taskEnded(task); }, Qt::QueuedConnection);
    });
}

void BackgroundRead::stop()
{
    if (!m_task || m_task->stopped)
        return;
    qint64 process = 0;
    {
        QMutexLocker lock(&m_task->mutex);
        m_task->stopped = true;
        if (m_task->file)
            sqlite3_interrupt(m_task->file);
        process = m_task->serverProcess;
    }
    // The server cancels the statement its process is running for the worker.
    if (process != 0 && m_db.isOpen()) {
        try {
            SqlScalar(m_db, QStringLiteral("select pg_cancel_backend(?)"), {process});
        } catch (const DbError &) {
            // The statement ends on its own; its result is dropped all the same.
        }
    }
}

void BackgroundRead::rethrowError() const
{
    if (m_error)
        std::rethrow_exception(m_error);
}

void BackgroundRead::taskEnded(const std::shared_ptr<Task> &task)
{
    // A read replaced by a newer one ends unreported.
    if (task != m_task)
        return;
    m_task.reset();
    m_stopped = task->stopped;
    // A stopped read fails as interrupted: that is no error of its own.
    m_error = m_stopped ? nullptr : task->error;
    emit finished();
}
