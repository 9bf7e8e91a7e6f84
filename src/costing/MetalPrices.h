#pragma once
// The daily price series of the conductor metals (table cqmetalprice), in
// yuan per tonne with the source each price was taken from. One price per
// metal and day: setting a day again replaces its price.

#include "platform/Spreadsheet.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

enum class Metal { Copper, Aluminium };

// "copper"/"aluminium" (any letter case) or 铜/铝, trimmed; nothing otherwise.
std::optional<Metal> ParseMetal(const QString &text);
// The material kind the metal is stored as (铜 or 铝).
QString MetalKindText(Metal metal);

// A date written YYYY-MM-DD that exists; an invalid QDate otherwise.
QDate ParseIsoDay(const QString &text);

struct MetalPrice {
    Metal metal = Metal::Copper;
    QDate date;
    double price = 0;  // yuan per tonne, above 0
    QString source;
};

// Stores the prices, each replacing the price of its metal and day, in one
// transaction: all of them or none.
void StoreMetalPrices(const QSqlDatabase &db, const QList<MetalPrice> &prices);

// The stored prices of the metal from `from` to `to`, both included, oldest
// first; an invalid date leaves that end open.
QList<MetalPrice> LoadMetalPrices(const QSqlDatabase &db, Metal metal, const QDate &from = {}, const QDate &to = {});

// The mean of the stored daily prices from `from` to `to`, both included;
// nothing when the range holds no price.
std::optional<double> AverageMetalPrice(const QSqlDatabase &db, Metal metal, const QDate &from, const QDate &to);

// The latest stored price of the metal on or before asOf; nothing when there is none.
std::optional<MetalPrice> LatestMetalPrice(const QSqlDatabase &db, Metal metal, const QDate &asOf);

// Removes the metal's prices of those days, in one transaction.
void DeleteMetalPrices(const QSqlDatabase &db, Metal metal, const QList<QDate> &days);

// An edited price: the one of (metal, day) goes and the new one replaces any
// of its own metal and day, in one transaction.
void ReplaceMetalPrice(const QSqlDatabase &db, Metal metal, const QDate &day, const MetalPrice &price);

// A price file read: the good rows, and one line per row that cannot be taken
// (its row number in the file and why).
struct MetalPriceRows {
    QList<MetalPrice> prices;
    QStringList faults;
};

// Reads an .xlsx, .xls or .csv file whose first row is a header and whose
// rows hold a date (YYYY-MM-DD, or a spreadsheet date), a metal and a price,
// plus an optional source. The columns are found by their header names
// (日期/date, 金属/metal, 价格/price, 来源/source); a header naming none of
// them means the order date, metal, price, source. Blank rows are passed over.
// Throws SpreadsheetError for a file that cannot be read.
MetalPriceRows ReadMetalPriceFile(const QString &path, const SpreadsheetLimits &limits = {});

// What the window asks before it stores a file's prices: how many will be
// stored and, when some rows cannot be taken, that they are skipped, listing
// at most `listed` of them (then how many more). Empty when the file holds
// no price at all.
QString MetalImportQuestion(const MetalPriceRows &rows, int listed = 20);
