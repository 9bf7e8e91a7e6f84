#pragma once
// The two locks a routine that replaces the data file holds.

#include "core/FileLock.h"

#include <QString>

// Keeps two of our programs from replacing or making the same data file at
// once (the program's restore and the command line's): the system's lock on a
// file beside the data file. It is the running holder that blocks, never the
// file: a killed holder's lock is gone with it.
class DataFileGuard {
public:
    // Throws DbError when another of our programs holds it.
    explicit DataFileGuard(const QString &dataFile);
    ~DataFileGuard();
    DataFileGuard(const DataFileGuard &) = delete;
    DataFileGuard &operator=(const DataFileGuard &) = delete;

private:
    FileLock m_lock;
};

// SQLite's exclusive lock on a data file: while it is held no other program
// reads or writes the file, and a journal a crashed writer left has been
// played back into the file it belongs to. A file SQLite cannot read at all
// (damaged, not a database) is not locked: nobody can use it either.
class ExclusiveDataLock {
public:
    // Throws DbError when another program has the file open for writing or
    // reading; waits up to waitMs for it to finish first.
    explicit ExclusiveDataLock(const QString &dataFile, int waitMs = 3000);
    ~ExclusiveDataLock();
    ExclusiveDataLock(const ExclusiveDataLock &) = delete;
    ExclusiveDataLock &operator=(const ExclusiveDataLock &) = delete;

    bool held() const { return m_held; }
    // Gives the lock up now (the destructor does it otherwise).
    void release();

private:
    QString m_connection;
    bool m_held = false;
};
