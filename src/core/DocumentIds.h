#pragma once
// Internal numbers (FInterID) of quotes, delivery bills and receipts come
// from a counter per table that only rises (table cqidcounter). An id once
// drawn is never drawn again, even after its document was deleted: a window
// still holding a deleted document cannot save over a newer one, and bill
// lines that link to a deleted quote never count against a new one.

#include <QSqlDatabase>
#include <QString>

// The next id of a document table (cqsalequote, cqsalebill, cqsaleshoukuan),
// the counter raised to it. Never at or below an id the table holds (for
// quotes, nor one a bill line links to). Run inside the saving transaction.
// Throws DbError.
int DrawDocumentId(const QSqlDatabase &db, const QString &table);

// Raises every document table's counter to at least the largest id in use,
// for a data file that had no counters or whose counters fell behind.
void RaiseDocumentIdCounters(const QSqlDatabase &db);
