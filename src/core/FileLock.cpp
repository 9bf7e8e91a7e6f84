#include "core/FileLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// True when fd is still the file that bears path: a holder removes the file
// before it unlocks, and whoever waited on the removed file must open again.
bool stillAtPath(int fd, const QByteArray &path)
{
    struct stat opened = {}, named = {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}
}  // namespace

FileLock::~FileLock() { unlock(); }

FileLock::Result FileLock::lock(const QString &path, Open open, int waitMs)
{
    unlock();
    const QByteArray name = QFile::encodeName(path);
    int flags = O_RDWR | O_CLOEXEC;
    if (open == Open::CreateOrOpen)
        flags |= O_CREAT;
    else if (open == Open::CreateNew)
        flags |= O_CREAT | O_EXCL;
    QElapsedTimer timer;
    timer.start();
    while (true) {
        const int fd = ::open(name.constData(), flags, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                return Result::Exists;
            if (errno == ENOENT && open == Open::ExistingOnly)
                return Result::Missing;
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return Result::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (stillAtPath(fd, name)) {
                m_fd = fd;
                m_path = path;
                return Result::Locked;
            }
            ::close(fd);
            if (open != Open::CreateOrOpen)
                return Result::Missing;
            continue;  // the holder removed it: the next file at path is the one to lock
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) {
            m_error = QString::fromLocal8Bit(std::strerror(error));
            return Result::Failed;
        }
        if (timer.elapsed() >= waitMs)
            return Result::Busy;
        QThread::msleep(20);
    }
}

void FileLock::removeAndUnlock()
{
    if (m_fd >= 0)
        ::unlink(QFile::encodeName(m_path).constData());
    unlock();
}

void FileLock::unlock()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
