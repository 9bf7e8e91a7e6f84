#pragma once
// Test statements that read and write the same on either store: a query's
// rows as one text, and triggers that make a write fail part-way or let
// another writer act at a chosen moment.

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The rows of a query as one text, for short checks: columns joined by
// columnSeparator, rows by rowSeparator, NULL as nothing. Numbers are written
// as QVariant writes them (5.0 as "5"), so both stores give the same text.
QString JoinedRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
                   const QString &columnSeparator = QStringLiteral(":"),
                   const QString &rowSeparator = QStringLiteral(","));

// A trigger named name on event ("before insert on cqproduct", "before update
// of FOutQty on cqsalequote") of each row for which condition holds (empty:
// every row; the row is new.* or old.*): it refuses the write with message.
void RefuseWrites(const QSqlDatabase &db, const QString &name, const QString &event, const QString &condition = {},
                  const QString &message = QStringLiteral("refused"));

// The same, running statement instead of refusing the write.
void RunOnWrite(const QSqlDatabase &db, const QString &name, const QString &event, const QString &condition,
                const QString &statement);

// Removes a trigger one of the two made on table.
void DropTestTrigger(const QSqlDatabase &db, const QString &name, const QString &table);

// Every table of the store at location (a data file or a server's url) with
// its row checksum: equal before and after means nothing was written, equal
// on two stores means the same data.
QMap<QString, QString> StoreContents(const QString &location);
