#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {
const QByteArray activate = QByteArrayLiteral("activate\n");

// The login name, reduced to a hash so that any name makes a valid socket name.
QString userKey()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return QString::fromLatin1(QCryptographicHash::hash(user.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}
}  // namespace

SingleInstance::SingleInstance(const QString &identity, QObject *parent)
    : QObject(parent), m_name(identity + QLatin1Char('-') + userKey())
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(QDir::temp().filePath(m_name + QStringLiteral(".lock")));
    // The lock lives as long as the program: only a dead owner makes it stale.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0) && m_lock->error() == QLockFile::LockFailedError) {
        // Another copy runs; it may still be starting, so try for a while.
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            if (askRunningCopy())
                return false;
            QThread::msleep(100);
        }
        return false;  // it does not answer; a second window would not help either
    }
    // First copy (or the lock folder is unusable: then run rather than refuse).
    QLocalServer::removeServer(m_name);  // a socket left by a crashed copy
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(activate.trimmed()))
                    emit activationRequested();
            });
        }
    });
    m_server->listen(m_name);
    return true;
}

bool SingleInstance::askRunningCopy() const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(activate);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}
