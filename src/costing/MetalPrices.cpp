#include "costing/MetalPrices.h"

#include "core/MaterialKinds.h"
#include "core/SqlUtil.h"
#include "platform/CsvFile.h"
#include "platform/NumberFormat.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
QString isoDay(const QDate &date) { return date.toString(Qt::ISODate); }

// A date cell of a workbook reads as its day number (1 is 1900-01-01, counted
// with the leap day 1900 never had, hence the base of 1899-12-30).
QDate spreadsheetDay(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,7}$"));
    if (!whole.match(text).hasMatch())
        return {};
    const int days = text.toInt();
    return days >= 1 && days <= 2958465 ? QDate(1899, 12, 30).addDays(days) : QDate();
}

QList<QStringList> readRows(const QString &path, const SpreadsheetLimits &limits)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return ReadCsvFile(path, limits);
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls"))
        return ReadSpreadsheetSheet(path, 0, limits);
    throw SpreadsheetError(QStringLiteral("金属价格文件必须是 .xlsx、.xls 或 .csv 文件：%1").arg(path));
}

// Column of each field (date, metal, price, source) by the header's names;
// -1 for a source the header lacks.
QList<int> headerColumns(const QStringList &header)
{
    const QList<QStringList> names = {{QStringLiteral("date"), QStringLiteral("日期")},
                                      {QStringLiteral("metal"), QStringLiteral("金属")},
                                      {QStringLiteral("price"), QStringLiteral("价格")},
                                      {QStringLiteral("source"), QStringLiteral("来源")}};
    QList<int> columns;
    bool named = false;
    for (const QStringList &field : names) {
        int found = -1;
        for (int c = 0; c < header.size() && found < 0; ++c)
            if (field.contains(header.at(c).trimmed().toLower()))
                found = c;
        named = named || found >= 0;
        columns << found;
    }
    if (!named)
        return {0, 1, 2, 3};
    return columns;
}
}  // namespace

std::optional<Metal> ParseMetal(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("copper"), Qt::CaseInsensitive) == 0 || t == MaterialKind::Copper)
        return Metal::Copper;
    if (t.compare(QLatin1String("aluminium"), Qt::CaseInsensitive) == 0 || t == MaterialKind::Aluminium)
        return Metal::Aluminium;
    return std::nullopt;
}

QString MetalKindText(Metal metal) { return metal == Metal::Copper ? MaterialKind::Copper : MaterialKind::Aluminium; }

QDate ParseIsoDay(const QString &text)
{
    static const QRegularExpression day(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QString t = text.trimmed();
    return day.match(t).hasMatch() ? QDate::fromString(t, Qt::ISODate) : QDate();
}

void StoreMetalPrices(const QSqlDatabase &db, const QList<MetalPrice> &prices)
{
    DbTransaction transaction(db);
    SqlStatement remove(db, QStringLiteral("delete from cqmetalprice where FMetal=? and FDate=?"));
    SqlStatement insert(db, QStringLiteral("insert into cqmetalprice(FMetal,FDate,FPrice,FSource) values(?,?,?,?)"));
    for (const MetalPrice &p : prices) {
        const QString metal = MetalKindText(p.metal), day = isoDay(p.date);
        remove.run({metal, day});
        insert.run({metal, day, p.price, p.source.trimmed()});
    }
    transaction.commit();
}

QList<MetalPrice> LoadMetalPrices(const QSqlDatabase &db, Metal metal, const QDate &from, const QDate &to)
{
    QSqlQuery q = RunSql(db,
                         QStringLiteral("select FDate,FPrice,FSource from cqmetalprice where FMetal=? "
                                        "and (?='' or FDate>=?) and (?='' or FDate<=?) order by FDate"),
                         {MetalKindText(metal), isoDay(from), isoDay(from), isoDay(to), isoDay(to)});
    QList<MetalPrice> prices;
    while (q.next())
        prices << MetalPrice{metal, ParseIsoDay(q.value(0).toString()), q.value(1).toDouble(),
                             q.value(2).toString().trimmed()};
    return prices;
}

std::optional<double> AverageMetalPrice(const QSqlDatabase &db, Metal metal, const QDate &from, const QDate &to)
{
    const QVariant mean =
        SqlScalar(db, QStringLiteral("select avg(FPrice) from cqmetalprice where FMetal=? and FDate>=? and FDate<=?"),
                  {MetalKindText(metal), isoDay(from), isoDay(to)});
    if (mean.isNull())
        return std::nullopt;
    return mean.toDouble();
}

std::optional<MetalPrice> LatestMetalPrice(const QSqlDatabase &db, Metal metal, const QDate &asOf)
{
    QSqlQuery q = RunSql(db,
                         QStringLiteral("select FDate,FPrice,FSource from cqmetalprice where FMetal=? and FDate<=? "
                                        "order by FDate desc limit 1"),
                         {MetalKindText(metal), isoDay(asOf)});
    if (!q.next())
        return std::nullopt;
    return MetalPrice{metal, ParseIsoDay(q.value(0).toString()), q.value(1).toDouble(),
                      q.value(2).toString().trimmed()};
}

void DeleteMetalPrices(const QSqlDatabase &db, Metal metal, const QList<QDate> &days)
{
    DbTransaction transaction(db);
    SqlStatement remove(db, QStringLiteral("delete from cqmetalprice where FMetal=? and FDate=?"));
    for (const QDate &day : days)
        remove.run({MetalKindText(metal), isoDay(day)});
    transaction.commit();
}

void ReplaceMetalPrice(const QSqlDatabase &db, Metal metal, const QDate &day, const MetalPrice &price)
{
    DbTransaction transaction(db);
    DeleteMetalPrices(db, metal, {day});
    StoreMetalPrices(db, {price});
    transaction.commit();
}

MetalPriceRows ReadMetalPriceFile(const QString &path, const SpreadsheetLimits &limits)
{
    const QList<QStringList> rows = readRows(path, limits);
    MetalPriceRows read;
    if (rows.isEmpty())
        return read;
    const QList<int> columns = headerColumns(rows.first());
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        const auto cell = [&](int field) {
            const int c = columns.at(field);
            return c >= 0 && c < row.size() ? row.at(c).trimmed() : QString();
        };
        if (std::all_of(row.begin(), row.end(), IsBlank))
            continue;
        QStringList why;
        QDate date = ParseIsoDay(cell(0));
        if (!date.isValid())
            date = spreadsheetDay(cell(0));
        if (!date.isValid())
            why << QStringLiteral("日期【%1】不是 YYYY-MM-DD 的日期").arg(cell(0));
        const std::optional<Metal> metal = ParseMetal(cell(1));
        if (!metal)
            why << QStringLiteral("金属【%1】不是铜或铝").arg(cell(1));
        bool ok = false;
        const double price = ParseNumber(cell(2), &ok);
        if (!ok || !std::isfinite(price) || price <= 0)
            why << QStringLiteral("价格【%1】不是正数").arg(cell(2));
        if (!why.isEmpty())
            read.faults << QStringLiteral("第%1行：%2").arg(r + 1).arg(why.join(QStringLiteral("；")));
        else
            read.prices << MetalPrice{*metal, date, price, cell(3)};
    }
    return read;
}

QString MetalImportQuestion(const MetalPriceRows &rows, int listed)
{
    if (rows.prices.isEmpty())
        return {};
    QString text = QStringLiteral("将存入%1个价格（同一金属同一天已有的价格将被替换）。").arg(rows.prices.size());
    if (!rows.faults.isEmpty()) {
        text += QStringLiteral("\n\n以下%1行不能导入，将被跳过：\n").arg(rows.faults.size());
        text += rows.faults.mid(0, listed).join(QLatin1Char('\n'));
        if (rows.faults.size() > listed)
            text += QStringLiteral("\n……另有%1行").arg(rows.faults.size() - listed);
    }
    return text + QStringLiteral("\n\n确定导入吗？");
}
