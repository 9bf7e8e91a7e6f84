#pragma once
// Brings a data file of an earlier release up to date. Every step tests first,
// so the routine can run any number of times and resumes after a failure.

#include <QSqlDatabase>
#include <QString>

void UpgradeDatabase(const QSqlDatabase &db);

// The first hint of the status bar.
QString WelcomeHintText();
