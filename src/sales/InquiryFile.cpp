#include "sales/InquiryFile.h"

#include "platform/CsvFile.h"

#include <QFileInfo>

InquiryFile::InquiryFile(const QString &path, const SpreadsheetLimits &limits) : m_path(path), m_limits(limits)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv")) {
        m_csv = true;
        return;
    }
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("xls"))
        throw SpreadsheetError(QStringLiteral("询价单必须是 .xlsx、.xls 或 .csv 文件：%1").arg(path));
    m_sheetCount = int(SpreadsheetSheetNames(path, limits).size());
}

InquiryCells InquiryFile::sheet(int index) const
{
    if (!m_csv)
        return ReadSpreadsheetSheet(m_path, index, m_limits);
    return ReadCsvFile(m_path, m_limits);
}
