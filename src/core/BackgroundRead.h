#pragma once
// A long read on a connection of its own, in a thread of its own, so that the
// window that asked for it stays usable while the statement runs. stop()
// interrupts the running statement (the data file's, or the server's through
// a cancel request) and asks the thread to end; what it read is then dropped.
//
//     m_read->start(m_db, [cells](const QSqlDatabase &db) { Fill(db, *cells); });
//     connect(m_read, &BackgroundRead::finished, this, [this] { ... });

#include <QObject>
#include <QSqlDatabase>
#include <exception>
#include <functional>
#include <memory>

class QThread;

class BackgroundRead : public QObject {
    Q_OBJECT

public:
    using Read = std::function<void(const QSqlDatabase &db)>;

    explicit BackgroundRead(QObject *parent = nullptr);
    // Stops a running read and waits for its thread.
    ~BackgroundRead() override;

    // Runs read on a new connection to the store of db in a worker thread;
    // finished() follows on this object's thread. A running read is stopped
    // (and its finished() never comes) first.
    void start(const QSqlDatabase &db, Read read);
    // Ends the running read early; its finished() comes with wasStopped().
    void stop();
    bool isRunning() const { return m_thread != nullptr; }

    // After finished(): whether stop() ended the read, and rethrows what the
    // read (or opening its connection) threw, if anything.
    bool wasStopped() const { return m_stopped; }
    void rethrowError() const;

signals:
    void finished();

private:
    struct Interrupt;
    void threadEnded();
    void cancelThread();

    QSqlDatabase m_db;
    QThread *m_thread = nullptr;
    int m_generation = 0;
    std::shared_ptr<Interrupt> m_interrupt;
    std::exception_ptr m_error;
    bool m_stopped = false;
};
