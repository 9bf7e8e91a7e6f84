#pragma once
// tandrel-cli statement CUSTOMER --from DATE --to DATE --out FILE.csv|FILE.xlsx
// tandrel-cli print statement CUSTOMER --from DATE --to DATE [--pdf OUT.pdf] [--pages DIR]
// tandrel-cli print statements --from DATE --to DATE --pdf-dir DIR
// A customer's statement of account as a table file, printed with 对账单.ept,
// and the statements of every customer who owes or is owed, one PDF each.

#include <QSqlDatabase>
#include <QStringList>
#include <QTextStream>
#include <functional>

// Each returns the exit code: 0 done, 1 no such customer or the print
// failed, 2 wrong arguments (one message on stderr, nothing written).
// connect opens the data file once the arguments are found right. Errors of
// the data file are thrown (AppError).
int RunStatement(const QStringList &args, const std::function<QSqlDatabase()> &connect, QTextStream &err);
// args start with "statement" or "statements".
int RunPrintStatement(const QStringList &args, const std::function<QSqlDatabase()> &connect, const QString &home,
                      QTextStream &out, QTextStream &err);
