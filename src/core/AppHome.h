#pragma once
// The program home: the folder that holds data/, the report templates and Temp/.

#include <QString>
#include <QStringList>

// Chooses the home: --home DIR in the arguments, else $TANDREL_HOME, else the
// executable's folder when writable (portable use), else the user's data folder.
QString ResolveAppHome(const QStringList &arguments);

// Paths inside a home; every one is absolute.
QString DataFolder(const QString &home);
QString DataFilePath(const QString &home);
QString TempFolder(const QString &home);
