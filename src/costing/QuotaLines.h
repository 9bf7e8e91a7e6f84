#pragma once
// Consumption quota lines of a product: how much of each material one
// kilometre consumes. One line per material and product.

#include "core/CheckResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

struct QuotaLineFields {
    int materialId = 0;  // 0 = none chosen
    QString materialName;
    QString gb, consume, consume2, consume3, consume4;  // 国标定额, 实际定额, 备用定额1-3
    QString unit = QStringLiteral("公斤/公里");
    QString wasteRate;
};

enum class QuotaField { Material = 1, Consume, GB, Consume2, Consume3, Consume4, WasteRate };

// Saves a line of product modelId (entryId 0 = new line). Blank optional
// quantities store 0. On success *savedEntry holds the line number.
CheckResult SaveQuotaLine(const QSqlDatabase &db, int modelId, int entryId, const QuotaLineFields &fields,
                          int *savedEntry);
QuotaLineFields LoadQuotaLine(const QSqlDatabase &db, int modelId, int entryId);
void DeleteQuotaLine(const QSqlDatabase &db, int modelId, int entryId);

// The list rows of a product's quota in line order: FModelID, FEntryID,
// FMaterialID, material name, FGB, FConsume, FConsume2, FConsume3,
// FConsume4, FConsumeUnit, FWasteRate. Lines of deleted materials are left out.
QList<QStringList> LoadConsumptionRows(const QSqlDatabase &db, int modelId);

int QuotaLineCount(const QSqlDatabase &db, int modelId);

// Replaces target's quota by a copy of source's, line numbers and gaps kept,
// in one transaction.
void PasteQuota(const QSqlDatabase &db, int sourceModelId, int targetModelId);
