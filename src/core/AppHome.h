#pragma once
// The program home: the folder that holds data/, the report templates and Temp/.

#include <QString>
#include <QStringList>

// Chooses the home: --home DIR in the arguments, else $TANDREL_HOME, else for
// an installed program the user's data folder, else the executable's folder
// when writable (portable use), else the user's data folder.
QString ResolveAppHome(const QStringList &arguments);

// The user's data folder of the program: $XDG_DATA_HOME/tandrel
// (~/.local/share/tandrel).
QString UserDataHome();

// What an installed program ships beside itself: PREFIX/share/tandrel for
// PREFIX/bin/tandrel. Empty when the program runs from its build folder (or
// any folder without that tree), which makes it portable.
QString InstalledShareFolder();

// Paths inside a home; every one is absolute.
QString DataFolder(const QString &home);
QString DataFilePath(const QString &home);
QString TempFolder(const QString &home);
