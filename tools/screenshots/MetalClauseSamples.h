#pragma once
// The metal price clause on the demo data: the first contract quote with a
// copper step clause (A the price of a base day, the A it gives shown), and
// a new delivery bill that took its lines ("引入"), each line with the
// contract price, B, the adjustment and the adjusted price.

#include <QSqlDatabase>

class QWidget;

QWidget *MakeQuoteClauseSample(const QSqlDatabase &db);
QWidget *MakeBillAdjustmentSample(const QSqlDatabase &db);
