#include "products/GridFieldList.h"

#include "core/SqlUtil.h"
#include "core/uniFunction.h"

QString GridFieldList(const QSqlDatabase &db, const QString &table)
{
    QStringList fields;
    for (const QString &field : SplitByComma(GridSettingList(db, table, QStringLiteral("ffieldname"))))
        fields << CheckIdentifier(field.trimmed());
    return fields.join(QLatin1Char(','));
}
