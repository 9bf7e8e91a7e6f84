#pragma once
// Creating a new data file and recognising one of ours.

#include <QString>

// Writes a complete new data file (schema, initial rows, upgrade) at path.
// The file appears only when everything succeeded. Throws DbError.
void CreateDataFile(const QString &path);

// Creates home, its data folder and Temp when missing, and the data file when
// missing. Returns true when a new data file was made.
bool EnsureHome(const QString &home);

// True when path is an SQLite file holding this program's tables; otherwise
// false with the reason in *why.
bool IsProgramDataFile(const QString &path, QString *why);
