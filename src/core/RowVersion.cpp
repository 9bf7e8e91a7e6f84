#include "core/RowVersion.h"

#include "core/SqlUtil.h"

std::optional<int> StoredVersion(const QSqlDatabase &db, const QString &table, const QString &keyColumn, int key)
{
    const QVariant version = SqlScalar(db,
                                       QStringLiteral("select max(FVersion) from %1 where %2=?")
                                           .arg(CheckIdentifier(table), CheckIdentifier(keyColumn)),
                                       {key});
    if (version.isNull())
        return std::nullopt;
    return version.toInt();
}

bool RaiseVersion(const QSqlDatabase &db, const QString &table, const QString &keyColumn, int key, int version)
{
    const QSqlQuery q = RunSql(db,
                               QStringLiteral("update %1 set FVersion=FVersion+1 where %2=? and FVersion=?")
                                   .arg(CheckIdentifier(table), CheckIdentifier(keyColumn)),
                               {key, version});
    return q.numRowsAffected() > 0;
}
