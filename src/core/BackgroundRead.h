#pragma once
// Long reads on a connection of their own, in a thread of their own, so that
// the window that asks for them stays usable while their statements run.
// stop() interrupts the running statement (the data file's, or the server's
// through a cancel request) and tells the read to end; what it read is then
// dropped. A server connection is kept for the next read (opening one costs
// a login); a data file is opened afresh for each, so that a file put in its
// place by a restore is the one read.
//
//     m_read->start(m_db, [cells](const QSqlDatabase &db) { Fill(db, *cells); });
//     connect(m_read, &BackgroundRead::finished, this, [this] { ... });

#include <QObject>
#include <QSqlDatabase>
#include <QThread>
#include <exception>
#include <functional>
#include <memory>

class BackgroundRead : public QObject {
    Q_OBJECT

public:
    using Read = std::function<void(const QSqlDatabase &db)>;

    explicit BackgroundRead(QObject *parent = nullptr);
    // Stops a running read and waits for the thread.
    ~BackgroundRead() override;

    // Runs read on a connection of the worker to the store of db (a data file
    // or a server, the same user and password); finished() follows on this
    // object's thread. A read still running is stopped first, and its
    // finished() never comes.
    void start(const QSqlDatabase &db, Read read);
    // Ends the running read early; its finished() comes with wasStopped().
    void stop();
    bool isRunning() const { return m_task != nullptr; }

    // After finished(): whether stop() ended the read, and rethrows what the
    // read (or opening its connection) threw, if anything.
    bool wasStopped() const { return m_stopped; }
    void rethrowError() const;

    // Inside a read: whether it has been told to stop (rows still to walk can
    // be left). False outside a read.
    static bool StopRequested();

signals:
    void finished();

private:
    struct Task;
    class Worker;
    void taskEnded(const std::shared_ptr<Task> &task);

    QSqlDatabase m_db;
    QThread m_thread;
    Worker *m_worker;
    std::shared_ptr<Task> m_task;  // the read running or waiting, if any
    std::exception_ptr m_error;
    bool m_stopped = false;
};
