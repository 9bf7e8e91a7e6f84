#pragma once
// A customer's inquiry file as rows of cell texts: an .xlsx or .xls workbook
// through the bounded spreadsheet reader, or a .csv file (platform/CsvFile.h)
// under the same limits. A file that cannot be read throws SpreadsheetError
// with the reason.

#include "platform/Spreadsheet.h"
#include "sales/InquiryColumns.h"

// Every sheet of the file in order (a CSV file is one sheet), read when asked.
class InquiryFile {
public:
    // Checks the kind (by the name's ending) and lists the sheets.
    explicit InquiryFile(const QString &path, const SpreadsheetLimits &limits = {});
    int sheetCount() const { return m_sheetCount; }
    InquiryCells sheet(int index) const;

private:
    QString m_path;
    SpreadsheetLimits m_limits;
    bool m_csv = false;
    int m_sheetCount = 1;
};
