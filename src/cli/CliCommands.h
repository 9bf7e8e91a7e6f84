#pragma once
// tandrel-cli: one function per command over the core library.

#include <QStringList>
#include <QTextStream>

// Runs the command line (without the program name). Output goes to out,
// errors to err; the result is the process exit code.
int RunCli(const QStringList &arguments, QTextStream &out, QTextStream &err);
