#pragma once
// One running copy of the program per user. The first start claims a lock
// file and listens on a local socket, both named after the identity text and
// the user; a later start finds the lock taken, asks the running copy through
// the socket to come to the front, and ends. A lock left by a copy that
// crashed is recognised as stale and taken over, and its socket replaced.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString &identity, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True for the first copy, which then listens for later starts. False
    // when another copy runs: that copy has been asked to come to the front
    // and this one should end without showing anything.
    bool claim();

    // The socket name, from the identity and the user.
    QString serverName() const { return m_name; }

signals:
    // A later start asked this copy to come to the front.
    void activationRequested();

private:
    bool askRunningCopy() const;

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
