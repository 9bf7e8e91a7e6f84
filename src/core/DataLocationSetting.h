#pragma once
// The user's choice of where the desktop program's data lives, kept in the
// user's own settings (not in the data): empty for this computer's data file,
// else a server's url (core/StoreLocation.h). Never a password.

#include <QString>

QString SavedDataLocation();
void SaveDataLocation(const QString &serverUrl);
