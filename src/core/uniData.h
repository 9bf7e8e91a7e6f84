#pragma once
// The data module: the one connection of the program to its data file.

#include <QSqlDatabase>
#include <QString>

class TfrmData {
public:
    TfrmData();
    ~TfrmData();
    TfrmData(const TfrmData &) = delete;
    TfrmData &operator=(const TfrmData &) = delete;

    // Opens dataFile (which must exist); throws DbError when it cannot be opened.
    void Connect(const QString &dataFile);
    void Disconnect();
    bool IsConnected() const;
    QString DataFile() const { return m_dataFile; }
    QSqlDatabase db() const;

private:
    QString m_connectionName;
    QString m_dataFile;
};

// The program's data module, set by start-up (null in tests that make their own).
extern TfrmData *frmData;

// Opens a connection to an SQLite file under a new connection name.
QSqlDatabase OpenSqliteConnection(const QString &connectionName, const QString &file);
