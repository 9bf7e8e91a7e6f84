#pragma once
// The data module: the one connection of the program to its data, the home's
// data file or a database on an office server.

#include <QSqlDatabase>
#include <QString>

class TfrmData {
public:
    TfrmData();
    ~TfrmData();
    TfrmData(const TfrmData &) = delete;
    TfrmData &operator=(const TfrmData &) = delete;

    // Opens location: a data file (which must exist) or a server's url
    // (core/StoreLocation.h; password, when given, is kept in memory only).
    // Throws DbError when it cannot be opened. Opening a file again keeps the
    // connection, so that the handles the windows hold (db() copies) stay
    // valid and reach the new file. The connection notices when another
    // program replaces the file (see CheckDataFileNotReplaced).
    void Connect(const QString &location, const QString &password = {});
    // Closes the file; the connection and its handles stay, unusable until
    // the next Connect.
    void Close();
    // Closes the file and removes the connection.
    void Disconnect();
    bool IsConnected() const;
    // The file or the server's url Connect opened.
    QString DataFile() const { return m_dataFile; }
    QSqlDatabase db() const;

    // The identity of the file a path names (device and file number): a file
    // put in its place by a restore has another one.
    struct FileIdentity {
        quint64 device = 0;
        quint64 number = 0;
        bool operator==(const FileIdentity &) const = default;
    };

private:
    friend void CheckDataFileNotReplaced(const QSqlDatabase &db);
    QString m_connectionName;
    QString m_dataFile;
    FileIdentity m_identity;
};

// Called before each statement outside a transaction (and so before each
// transaction) on db. When db is a data module's connection whose data file
// another program has replaced since it was opened (a restore by the command
// line or a second desktop program), it opens the new file, tells the open
// windows (DataFileEvents::replaced, once the running command is over) and
// throws DbError "数据文件已被还原，请重新打开窗口。": what the running
// command read came from the old file. The next use works on the new one.
void CheckDataFileNotReplaced(const QSqlDatabase &db);

// The program's data module, set by start-up (null in tests that make their own).
extern TfrmData *frmData;

// Runs fn(QSqlDatabase &) on a connection of its own, which open(name) makes
// under a new name; the connection is removed whatever happens.
QString NewConnectionName();
template <typename Open, typename Fn>
void WithOwnConnection(Open open, Fn fn)
{
    const QString name = NewConnectionName();
    try {
        QSqlDatabase db = open(name);
        fn(db);
        db.close();
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    QSqlDatabase::removeDatabase(name);
}

// Opens a connection to an SQLite file under a new connection name.
QSqlDatabase OpenSqliteConnection(const QString &connectionName, const QString &file);

// Opens a second connection to the store of the connection named other (the
// same file, or the same server, user and password) under a new connection
// name. Callable from any thread; the new connection belongs to the caller's.
QSqlDatabase OpenConnectionLike(const QString &connectionName, const QString &other);

// Opens a connection to a server's database (core/StoreLocation.h) under a new
// connection name. Throws DbError with a plain sentence and the server's words
// in the details: unreachable, refused login (code 23), no such database, a
// server older than PostgreSQL 13. A password given is kept in memory only.
QSqlDatabase OpenServerConnection(const QString &connectionName, const QString &url, const QString &password = {});
