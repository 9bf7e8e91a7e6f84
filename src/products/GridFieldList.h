#pragma once
#include <QSqlDatabase>
#include <QString>

// The select list of a grid whose columns come from its settings rows
// (picxGridsetting, shown columns in position order), "FItemID,FName,...".
// The names come from data, so each is checked; DbError on a bad one.
QString GridFieldList(const QSqlDatabase &db, const QString &table);
