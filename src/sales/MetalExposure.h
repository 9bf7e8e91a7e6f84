#pragma once
// What a move of a metal's price does to the business still open (铜价敞口):
// every open contract line (a quote line with a contract number whose ordered
// quantity exceeds what was delivered) and every quote line without a contract
// dated in the last N days (today − N onwards).
//
// For a line, K is the product's metal content in kg per km: the sum of its
// quota lines (the consumption column the cost uses) whose material is of the
// metal's kind. A move of the metal price by ΔB yuan per tonne changes the
// cost of one unit of the product by
//
//     Δc = K × ΔB / 1000 / units per km      (1 for a km unit, 1000 otherwise)
//
// as the structural cost is worked out per metre. With the open quantity Q,
// the price P and the cost C (the personal cost, or the structural cost when
// the personal cost is blank):
//
//     metal kg      Q × K / units per km     cost change   Q × Δc
//     margin        (P − C) / P × 100        after         (P − C − Δc) / P × 100
//     profit        Q × (P − C)              after         Q × (P − C − Δc)
//
// Totals add the metal, the amount Q × P, the cost change and the profits per
// customer and overall.

#include "core/uniType.h"
#include "costing/MetalPrices.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The move asked for: by a percentage of the current price, or to a price.
struct MetalMove {
    enum class Kind { Percent, ToPrice };
    Kind kind = Kind::Percent;
    double value = 0;  // per cent (above −100), or yuan per tonne (above 0)
};

struct ExposureLine {
    bool contract = false;
    int interId = 0;
    int entryId = 0;
    QString billNo, contractNo, customer;
    QDate date;
    QString model, spec, unit;
    double kgPerKm = 0;
    double openQty = 0;  // ordered minus delivered; the quantity of a quote
    double price = 0;
    double cost = 0;
    double costChange = 0;  // Δc, per unit
    double unitsPerKm = 1000;

    double metalKg() const { return openQty * kgPerKm / unitsPerKm; }
    double amount() const { return openQty * price; }
    double profit() const { return openQty * (price - cost); }
    double profitAfter() const { return openQty * (price - cost - costChange); }
    // Nothing when the price is 0.
    std::optional<double> margin() const;
    std::optional<double> marginAfter() const;
};

struct ExposureTotals {
    QString customer;  // empty for the overall totals
    double metalKg = 0, amount = 0, costChange = 0, profit = 0, profitAfter = 0;
    void add(const ExposureLine &line);
};

struct Exposure {
    Metal metal = Metal::Copper;
    MetalPrice current;  // the latest stored price on or before today
    double movedPrice = 0;
    QList<ExposureLine> lines;        // by customer, then date and number
    QList<ExposureTotals> customers;  // in the order of lines
    ExposureTotals overall;
};

// 1 for a unit of a kilometre (km, 千米, 公里), 1000 for any other.
double UnitsPerKm(const QString &unit);

// The one grouped statement the exposure reads, with its bound values: one
// row per line, K summed from the quota. Throws DbError for a consumption
// column setting that is not "1" to "5".
struct ExposureStatement {
    QString sql;
    QVariantList values;
};
ExposureStatement ExposureQuery(Metal metal, int quoteDays, const QDate &today, const TSysParas &paras = SysParas);

// The exposure at the latest price of the metal. Throws AppError when no price
// of the metal is stored on or before today, or when the move leads to no
// price above 0.
Exposure ComputeExposure(const QSqlDatabase &db, Metal metal, const MetalMove &move, int quoteDays, const QDate &today,
                         const TSysParas &paras = SysParas);

// The table the window shows and the command writes: a header row, the lines
// with a subtotal row after each customer's, and the overall row.
// Subtotal rows have 小计 in the first column, the overall row 合计.
QStringList ExposureHeader();
QList<QStringList> ExposureRows(const Exposure &exposure);

// The table as CSV in UTF-8 (platform/CsvText), lines ending in CR LF.
QByteArray ExposureCsv(const Exposure &exposure);
