#include "core/BackgroundRead.h"

#include "core/SqlDialect.h"
#include "core/SqlUtil.h"
#include "core/uniData.h"

#include <QMutex>
#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>

// What stop() needs to reach the worker's running statement, set while the
// worker's connection is open.
struct BackgroundRead::Interrupt {
    QMutex mutex;
    sqlite3 *file = nullptr;   // the data file's connection
    qint64 serverProcess = 0;  // the server's process serving the connection
    bool stopped = false;
    std::exception_ptr error;
};

namespace {
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}
}  // namespace

BackgroundRead::BackgroundRead(QObject *parent) : QObject(parent) {}

BackgroundRead::~BackgroundRead() { cancelThread(); }

void BackgroundRead::start(const QSqlDatabase &db, Read read)
{
    cancelThread();
    m_db = db;
    m_error = nullptr;
    m_stopped = false;
    auto interrupt = std::make_shared<Interrupt>();
    m_interrupt = interrupt;
    const QString source = db.connectionName();
    m_thread = QThread::create([interrupt, source, read = std::move(read)] {
        try {
            WithOwnConnection([&](const QString &name) { return OpenConnectionLike(name, source); },
                              [&](const QSqlDatabase &own) {
                                  const qint64 process =
                                      IsServerStore(own)
                                          ? SqlScalar(own, QStringLiteral("select pg_backend_pid()")).toLongLong()
                                          : 0;
                                  {
                                      QMutexLocker lock(&interrupt->mutex);
                                      if (interrupt->stopped)
                                          return;
                                      interrupt->file = sqliteHandle(own);
                                      interrupt->serverProcess = process;
                                  }
                                  struct Forget {
                                      Interrupt &i;
                                      ~Forget()
                                      {
                                          QMutexLocker lock(&i.mutex);
                                          i.file = nullptr;
                                          i.serverProcess = 0;
                                      }
                                  } forget{*interrupt};
                                  read(own);
                              });
        } catch (...) {
            interrupt->error = std::current_exception();
        }
    });
    // A stopped thread's late signal must not end the read started after it.
    connect(m_thread, &QThread::finished, this, [this, generation = ++m_generation] {
        if (generation == m_generation)
            threadEnded();
    });
    m_thread->start();
}

void BackgroundRead::stop()
{
    if (!m_thread)
        return;
    m_thread->requestInterruption();
    qint64 process = 0;
    {
        QMutexLocker lock(&m_interrupt->mutex);
        m_interrupt->stopped = true;
        if (m_interrupt->file)
            sqlite3_interrupt(m_interrupt->file);
        process = m_interrupt->serverProcess;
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

void BackgroundRead::threadEnded()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    {
        QMutexLocker lock(&m_interrupt->mutex);
        m_stopped = m_interrupt->stopped;
        // A stopped read fails as interrupted: that is no error of its own.
        m_error = m_stopped ? nullptr : m_interrupt->error;
    }
    emit finished();
}

void BackgroundRead::cancelThread()
{
    if (!m_thread)
        return;
    stop();
    QThread *thread = std::exchange(m_thread, nullptr);
    ++m_generation;
    thread->wait();
    delete thread;
}
