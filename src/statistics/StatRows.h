#pragma once
// The rows a fill walks: the result of a statement, or rows the program
// computed (aging).

#include "core/BackgroundRead.h"

#include <QList>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

class StatRows {
public:
    virtual ~StatRows() = default;
    // Moves to the next row; false after the last.
    virtual bool next() = 0;
    // Field i of the current row.
    virtual QVariant value(int field) const = 0;
};

// A fill in a background read ends early when the read is told to stop.
class QueryRows : public StatRows {
public:
    explicit QueryRows(QSqlQuery &query) : m_query(query) {}
    bool next() override { return !BackgroundRead::StopRequested() && m_query.next(); }
    QVariant value(int field) const override { return m_query.value(field); }

private:
    QSqlQuery &m_query;
};

class ListRows : public StatRows {
public:
    explicit ListRows(QList<QVariantList> rows) : m_rows(std::move(rows)) {}
    bool next() override { return ++m_at < m_rows.size(); }
    QVariant value(int field) const override { return m_rows.at(m_at).value(field); }

private:
    QList<QVariantList> m_rows;
    qsizetype m_at = -1;
};
