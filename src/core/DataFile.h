#pragma once
// Making a new data file, and checking a data file before it is used.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// Writes a complete new data file (schema, initial rows, upgrade, then what
// fill adds, all in one transaction) beside path and renames it into place:
// a kill or a full disk leaves no data file or a complete one. Refuses when
// path exists. Throws DbError.
void CreateDataFile(const QString &path, const std::function<void(const QSqlDatabase &)> &fill = {});

// The same for a server database (core/StoreLocation.h): the tables, their
// initial rows and what fill adds, in one transaction. Refuses a database that
// holds any table. Throws DbError.
void CreateServerData(const QString &url, const std::function<void(const QSqlDatabase &)> &fill = {});

// Throws DbError unless the server database db holds this program's data:
// an empty database is to be set up first (init or migrate), another
// program's is refused.
void CheckServerHoldsProgramData(const QSqlDatabase &db, const QString &url);

// Creates home, its data folder and Temp when missing. Throws DbError.
void EnsureHomeFolders(const QString &home);

// EnsureHomeFolders, and the data file when missing. Returns true when a new
// data file was made.
bool EnsureHome(const QString &home);

// Checks a data file nobody uses (the copy a restore is about to put in
// place): SQLite's integrity check, this program's tables, then brings an
// earlier release's file up to date and checks that every table and column of
// the current schema is there. Throws DbError with the reason, naming the file
// as shownAs (default: path); the file may have been changed then and is to
// be thrown away.
void CheckAndUpgradeDataFile(const QString &path, const QString &shownAs = {});

// The tables and columns of the current schema that db lacks, as "table" or
// "table.column": empty for an up-to-date file, the parts the upgrade adds
// for an earlier release's.
QStringList MissingSchemaParts(const QSqlDatabase &db);
