#pragma once
// tandrel-cli metal set copper|aluminium DATE PRICE [--source TEXT]
// tandrel-cli metal import FILE
// tandrel-cli metal list copper|aluminium [--from DATE] [--to DATE]
// tandrel-cli metal average copper|aluminium --from DATE --to DATE
// tandrel-cli metal exposure copper|aluminium --move PCT [--out FILE.csv]
// tandrel-cli metal adjust --rule formula|step|percent [--k KG_PER_KM] --base A --current B
//     [--threshold PCT] [--step YUAN_PER_TONNE] [--rate-up PCT] [--rate-down PCT] [--price PRICE_PER_KM]
// The metal price series and the adjustment the price-linking rules give.

#include <QSqlDatabase>
#include <QStringList>
#include <QTextStream>
#include <functional>

// Returns the exit code: 0 done, 1 no price in the range of `average` (or none
// at all for `exposure`), 2 bad
// input (one message on stderr, nothing stored). connect opens the data file
// once the arguments are found right; `adjust` never opens it.
int RunMetal(const QStringList &args, const std::function<QSqlDatabase()> &connect, QTextStream &out, QTextStream &err);
