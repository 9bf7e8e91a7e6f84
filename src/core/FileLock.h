#pragma once
// A lock of the operating system on a file: held as long as this process
// keeps the file open, given up by the kernel when the process ends however
// it ends (a kill, a crash, a power cut), so a lock never outlives its holder.

#include <QString>

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    enum class Open { CreateOrOpen, CreateNew, ExistingOnly };
    enum class Result { Locked, Busy, Exists, Missing, Failed };

    // Opens path as `open` asks and takes the exclusive lock, trying again
    // for up to waitMs while another process holds it. The lock holds on the
    // file that bears path at that moment (a holder that removed the file
    // meanwhile does not count).
    Result lock(const QString &path, Open open, int waitMs = 0);
    bool isLocked() const { return m_fd >= 0; }
    // The reason of the last Failed result, in the system's words.
    QString errorString() const { return m_error; }

    // Removes the file while the lock still keeps others out, then gives the lock up.
    void removeAndUnlock();
    void unlock();

private:
    int m_fd = -1;
    QString m_path;
    QString m_error;
};
