#pragma once
#include <QSqlDatabase>
#include <QString>

// True when the digest of the password exactly as typed (not trimmed) equals
// the stored one, read fresh from the data file.
bool PasswordMatches(const QSqlDatabase &db, const QString &typed);

// Width of the status panel that shows the user name: 8 pixels per byte of
// the name in code page 936 (16 per Chinese character).
int UserPanelWidth(const QString &userName);
