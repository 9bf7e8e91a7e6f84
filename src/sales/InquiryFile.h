#pragma once
// A customer's inquiry file as rows of cell texts: an .xlsx or .xls workbook
// through the bounded spreadsheet reader, or a .csv file in UTF-8 (with or
// without a byte-order mark) or GB18030, told apart by whether the bytes are
// valid UTF-8. CSV takes commas (or tabs, when the first line has tabs and no
// commas) and quoted fields with "" inside, and keeps to the same limits.
// A file that cannot be read throws SpreadsheetError with the reason.

#include "platform/Spreadsheet.h"
#include "sales/InquiryColumns.h"

#include <QByteArray>

// The text of CSV bytes: UTF-8 when they are valid UTF-8, else GB18030.
QString DecodeInquiryCsv(const QByteArray &bytes);
// CSV text as rows, padded to the widest row. Throws SpreadsheetError
// (naming path) past the limits.
InquiryCells ParseInquiryCsv(const QString &text, const QString &path, const SpreadsheetLimits &limits = {});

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
