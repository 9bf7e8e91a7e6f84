#include "report/run/RowsReportDataset.h"

TRowsReportDataset::TRowsReportDataset(QStringList names, QList<QStringList> rows)
    : m_names(std::move(names)), m_rows(std::move(rows))
{
    m_cursor.reset(int(m_rows.size()));
}

QVariant TRowsReportDataset::Value(int field) const
{
    const int row = m_cursor.row();
    if (row < 0 || row >= m_rows.size() || field < 0)
        return {};
    return m_rows.at(row).value(field);
}
