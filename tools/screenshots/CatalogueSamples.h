#pragma once
// The catalogue and costing windows with demo data, as a user sees them after
// a first click: a class chosen, a product row current, a sheet loaded.

#include <QSqlDatabase>
#include <QString>

class QWidget;

QWidget *MakeMaterialSample(const QSqlDatabase &db);
QWidget *MakePriceLogSample(const QSqlDatabase &db);
QWidget *MakeProductSample(const QSqlDatabase &db);
QWidget *MakeProductDialogSample(const QSqlDatabase &db);
// The import with a sheet written into home and loaded.
QWidget *MakeImportSample(const QSqlDatabase &db, const QString &home);
QWidget *MakeBomSample(const QSqlDatabase &db);
QWidget *MakeBomLineSample(const QSqlDatabase &db);
// The construction calculator on an armoured demo cable.
QWidget *MakeConstructSample(const QSqlDatabase &db);
// Three months of daily copper and aluminium prices (working days), stored.
void StoreSampleMetalPrices(const QSqlDatabase &db);
// The metal price window on those prices: copper over the last three months.
QWidget *MakeMetalPriceSample(const QSqlDatabase &db);
// The main window with those prices: the metal price window open in it and
// the latest prices in the status bar.
QWidget *MakeMainWindowMetalSample(const QSqlDatabase &db);
