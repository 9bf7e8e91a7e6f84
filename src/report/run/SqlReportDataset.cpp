#include "report/run/SqlReportDataset.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {
TReportFieldKind kindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
    case QMetaType::UnknownType:
        return TReportFieldKind::Text;
    case QMetaType::QByteArray:
        return TReportFieldKind::Picture;
    default:
        return TReportFieldKind::Number;
    }
}
}  // namespace

TSqlReportDataset::TSqlReportDataset(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        m_names << record.fieldName(i);
        m_kinds.push_back(kindOf(record.field(i).metaType()));
    }
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << (query.isNull(i) ? QVariant() : query.value(i));  // a NULL is empty on either store
        m_rows.push_back(std::move(row));
    }
    // A column without a declared type (an expression) takes the kind of its values.
    for (int i = 0; i < record.count(); ++i) {
        if (record.field(i).metaType().isValid())
            continue;
        for (const QVariantList &row : m_rows) {
            if (!row.at(i).isNull()) {
                m_kinds[size_t(i)] = kindOf(row.at(i).metaType());
                break;
            }
        }
    }
    m_cursor.reset(int(m_rows.size()));
}

QVariant TSqlReportDataset::Value(int field) const
{
    if (m_cursor.row() < 0)
        return {};
    return m_rows[size_t(m_cursor.row())].at(field);
}
