#pragma once
// tandrel-cli inquiry FILE [--customer NAME] --out OUT.csv: a customer's
// inquiry list matched against the catalogue, one CSV row (UTF-8) per line
// in the list's order: 行号,原文,型号,规格,数量,单位,状态.

#include <QSqlDatabase>
#include <QStringList>
#include <functional>

// connect opens the data file (called once the arguments are checked).
// Throws AppError on bad arguments, a file it cannot read, a list whose header
// cannot be found (unless the customer's columns are remembered) or an output
// it cannot write. The data file is only read.
int RunInquiry(const QStringList &args, const std::function<QSqlDatabase()> &connect);
