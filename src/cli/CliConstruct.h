#pragma once
// tandrel-cli construct MODEL SPEC [--write]: one line per layer material,
// "name<TAB>kg/km" (1 decimal), then "外径<TAB>mm" (1 decimal). With --write
// the lines replace the quota of the catalogue product MODEL SPEC.

#include <QSqlDatabase>
#include <QStringList>
#include <QTextStream>
#include <functional>

// connect opens the data file (called only with --write). An unreadable model
// or specification: a message on err and 2. Throws AppError on bad arguments
// and an unknown product.
int RunConstruct(const QStringList &args, const std::function<QSqlDatabase()> &connect, QTextStream &out,
                 QTextStream &err);
