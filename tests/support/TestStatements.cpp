#include "support/TestStatements.h"

#include "core/SqlDialect.h"
#include "core/SqlUtil.h"
#include "core/StoreCopy.h"
#include "core/uniData.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {
// SQLite runs a trigger's statements in place; the server runs a function.
void createTrigger(const QSqlDatabase &db, const QString &name, const QString &event, const QString &condition,
                   const QString &sqliteStatement, const QString &serverStatement)
{
    if (!IsServerStore(db)) {
        const QString when = condition.isEmpty() ? QString() : QStringLiteral(" when ") + condition;
        RunSql(db, QStringLiteral("create trigger %1 %2%3 begin %4; end").arg(name, event, when, sqliteStatement));
        return;
    }
    const QString body = condition.isEmpty() ? serverStatement + QStringLiteral(";")
                                             : QStringLiteral("if %1 then %2; end if;").arg(condition, serverStatement);
    RunSql(db, QStringLiteral("create function %1_fn() returns trigger language plpgsql as $f$ begin %2 "
                              "if TG_OP = 'DELETE' then return old; end if; return new; end $f$")
                   .arg(name, body));
    RunSql(db, QStringLiteral("create trigger %1 %2 for each row execute function %1_fn()").arg(name, event));
}
}  // namespace

QString JoinedRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                   const QString &columnSeparator, const QString &rowSeparator)
{
    QStringList rows;
    for (QSqlQuery q = RunSql(db, sql, values); q.next();) {
        QStringList columns;
        for (int i = 0; i < q.record().count(); ++i)
            columns << q.value(i).toString();
        rows << columns.join(columnSeparator);
    }
    return rows.join(rowSeparator);
}

void RefuseWrites(const QSqlDatabase &db, const QString &name, const QString &event, const QString &condition,
                  const QString &message)
{
    createTrigger(db, name, event, condition, QStringLiteral("select raise(abort, '%1')").arg(message),
                  QStringLiteral("raise exception '%1'").arg(message));
}

void RunOnWrite(const QSqlDatabase &db, const QString &name, const QString &event, const QString &condition,
                const QString &statement)
{
    createTrigger(db, name, event, condition, statement, statement);
}

void DropTestTrigger(const QSqlDatabase &db, const QString &name, const QString &table)
{
    if (!IsServerStore(db)) {
        RunSql(db, QStringLiteral("drop trigger %1").arg(name));
        return;
    }
    RunSql(db, QStringLiteral("drop trigger %1 on %2").arg(name, table));
    RunSql(db, QStringLiteral("drop function %1_fn()").arg(name));
}

QMap<QString, QString> StoreContents(const QString &location)
{
    TfrmData data;
    data.Connect(location);
    QMap<QString, QString> tables;
    for (const QString &t : StoreTables(data.db()))
        tables.insert(t.toLower(), TableChecksum(data.db(), t));
    return tables;
}
