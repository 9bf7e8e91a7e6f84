#include "core/DocumentIds.h"

#include "core/SqlUtil.h"

namespace {
const char *const kTables[] = {"cqsalequote", "cqsalebill", "cqsaleshoukuan"};

qlonglong scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return SqlScalar(db, sql, values).toLongLong();
}

// The largest id the data holds for a table.
qlonglong largestUsed(const QSqlDatabase &db, const QString &table)
{
    qlonglong used = scalar(db, QStringLiteral("select max(FInterID) from %1").arg(CheckIdentifier(table)));
    if (table.compare(QLatin1String("cqsalequote"), Qt::CaseInsensitive) == 0)
        used = std::max(used, scalar(db, QStringLiteral("select max(FQuoteInterID) from cqsalebill")));
    return used;
}

// The counter's value and whether its row exists.
std::pair<qlonglong, bool> counter(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q = RunSql(db, QStringLiteral("select FLastID from cqidcounter where FTableName=?"), {table});
    if (!q.next())
        return {0, false};
    return {q.value(0).toLongLong(), true};
}

void setCounter(const QSqlDatabase &db, const QString &table, qlonglong value, bool exists)
{
    if (exists)
        RunSql(db, QStringLiteral("update cqidcounter set FLastID=? where FTableName=?"), {value, table});
    else
        RunSql(db, QStringLiteral("insert into cqidcounter(FTableName,FLastID) values(?,?)"), {table, value});
}
}  // namespace

int DrawDocumentId(const QSqlDatabase &db, const QString &table)
{
    DbTransaction transaction(db);
    const auto [last, exists] = counter(db, table);
    const qlonglong next = std::max(last, largestUsed(db, table)) + 1;
    setCounter(db, table, next, exists);
    transaction.commit();
    return int(next);
}

void RaiseDocumentIdCounters(const QSqlDatabase &db)
{
    DbTransaction transaction(db);
    for (const char *name : kTables) {
        const QString table = QString::fromLatin1(name);
        const auto [last, exists] = counter(db, table);
        const qlonglong used = largestUsed(db, table);
        if (!exists || used > last)
            setCounter(db, table, std::max(last, used), exists);
    }
    transaction.commit();
}
