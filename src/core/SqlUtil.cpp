#include "core/SqlUtil.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlError>

namespace {
QAtomicInt savepointCounter;
}

DbError::DbError(const QString &message) : std::runtime_error(message.toStdString()) {}

QString DbError::message() const { return QString::fromStdString(what()); }

QSqlQuery RunSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(query.lastError().text() + QStringLiteral("\n") + sql.trimmed());
    for (const QVariant &v : values) {
        // A text left blank is stored as an empty text, never as a missing
        // value: lists compare texts with '' and concatenate them.
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            query.addBindValue(QStringLiteral(""));
        else
            query.addBindValue(v);
    }
    if (!query.exec())
        throw DbError(query.lastError().text() + QStringLiteral("\n") + sql.trimmed());
    return query;
}

QVariant SqlScalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = RunSql(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

bool IsSafeIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

const QString &CheckIdentifier(const QString &name)
{
    if (!IsSafeIdentifier(name))
        throw DbError(QStringLiteral("不合法的表名或字段名：%1").arg(name));
    return name;
}

// Savepoints rather than BEGIN, so that a routine with its own transaction can
// run inside a caller's (the upgrade inside the creation of a data file).
DbTransaction::DbTransaction(QSqlDatabase db)
    : m_db(std::move(db)), m_name(QStringLiteral("tx%1").arg(savepointCounter.fetchAndAddRelaxed(1)))
{
    RunSql(m_db, QStringLiteral("SAVEPOINT ") + m_name);
}

DbTransaction::~DbTransaction()
{
    if (m_done)
        return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK TO ") + m_name);
    q.exec(QStringLiteral("RELEASE ") + m_name);
}

void DbTransaction::commit()
{
    RunSql(m_db, QStringLiteral("RELEASE ") + m_name);
    m_done = true;
}
