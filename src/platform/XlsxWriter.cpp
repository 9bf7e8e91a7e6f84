#include "platform/GridCells.h"
#include "platform/NumberFormat.h"
#include "platform/Spreadsheet.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <xlsxwriter.h>

namespace {
struct FormatKey {
    int align;
    QRgb text;
    QRgb fill;
    QString numberFormat;
    bool header;
    bool operator==(const FormatKey &o) const
    {
        return align == o.align && text == o.text && fill == o.fill && numberFormat == o.numberFormat &&
               header == o.header;
    }
};
size_t qHash(const FormatKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.align, k.text, k.fill, k.numberFormat, k.header);
}

// Formats are shared by every cell that looks the same; a workbook holds few.
class Formats {
public:
    explicit Formats(lxw_workbook *book) : m_book(book) {}

    lxw_format *get(const FormatKey &key)
    {
        if (lxw_format *f = m_cache.value(key))
            return f;
        lxw_format *f = workbook_add_format(m_book);
        format_set_align(f, uint8_t(key.align));
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, 0xC0C0C0);
        if (key.text != 0)
            format_set_font_color(f, key.text & 0xFFFFFF);
        if (key.fill != 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, key.fill & 0xFFFFFF);
        }
        if (!key.numberFormat.isEmpty())
            format_set_num_format(f, key.numberFormat.toUtf8().constData());
        if (key.header)
            format_set_bold(f);
        m_cache.insert(key, f);
        return f;
    }

private:
    lxw_workbook *m_book;
    QHash<FormatKey, lxw_format *> m_cache;
};

int excelAlign(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return LXW_ALIGN_RIGHT;
    if (a & Qt::AlignHCenter)
        return LXW_ALIGN_CENTER;
    return LXW_ALIGN_LEFT;
}

// The Excel number format that shows a number as the grid text does:
// thousands separators and the same decimals.
QString numberFormatOf(const QString &text)
{
    const int point = int(text.indexOf(QLatin1Char('.')));
    const int decimals = point < 0 ? 0 : int(text.size()) - point - 1;
    QString f = text.contains(QLatin1Char(',')) ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        f += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return f;
}

bool readsAsNumber(const QString &text, double *value)
{
    static const QRegularExpression number(QStringLiteral("^-?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return false;
    bool ok = false;
    *value = ParseNumber(QString(t).remove(QLatin1Char(',')), &ok);
    return ok;
}

void check(lxw_error error, const QString &path)
{
    if (error != LXW_NO_ERROR)
        throw SpreadsheetError(QStringLiteral("无法写入文件 %1：%2").arg(path, QString::fromUtf8(lxw_strerror(error))));
}
}  // namespace

QString ValidSheetName(const QString &name)
{
    QString valid = name;
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    valid.replace(forbidden, QStringLiteral("_"));
    valid = valid.trimmed().left(31);
    if (valid.startsWith(QLatin1Char('\'')) || valid.endsWith(QLatin1Char('\'')))
        valid.replace(QLatin1Char('\''), QLatin1Char('_'));
    return valid.isEmpty() ? QStringLiteral("Sheet1") : valid;
}

void WriteGridXlsx(const GridCells &grid, const QString &path, const QString &sheetName)
{
    // The sheet's columns: the row numbers (unless hidden), then every shown data column.
    QList<int> columns;
    QHash<int, int> sheetColumn;
    for (int c = 0; c <= grid.columnCount(); ++c)
        if (!grid.isColumnHidden(c)) {
            sheetColumn.insert(c, int(columns.size()));
            columns << c;
        }
    QList<int> rows;
    for (int r = 0; r <= grid.rowCount(); ++r)
        rows << r;
    if (grid.isFooterVisible())
        rows << GridCells::FooterRow;

    QFile::remove(path);
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        throw SpreadsheetError(QStringLiteral("无法创建文件 %1。").arg(path));
    Formats formats(book);
    lxw_worksheet *sheet = workbook_add_worksheet(book, ValidSheetName(sheetName).toUtf8().constData());
    const QColor headerFill(0xE4, 0xE4, 0xE4);
    QSet<std::pair<int, int>> covered;  // sheet cells inside a merge, after its first

    for (int i = 0; i < columns.size(); ++i)
        worksheet_set_column_pixels(sheet, lxw_col_t(i), lxw_col_t(i), uint32_t(grid.columnWidth(columns[i])), nullptr);

    for (int i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        const bool fixed = row == GridCells::HeaderRow || row == GridCells::FooterRow;
        for (int j = 0; j < columns.size(); ++j) {
            if (covered.contains({i, j}))
                continue;
            const int col = columns[j];
            const QString text = grid.cell(col, row).left(32767);
            const Qt::Alignment align = grid.alignment(col, row);
            QColor fill = grid.background(col, row);
            if (!fill.isValid() && (fixed || col == 0))
                fill = headerFill;
            const QColor fg = grid.textColor(col, row);
            FormatKey key{excelAlign(align), fg.isValid() ? fg.rgb() : 0, fill.isValid() ? fill.rgb() : 0, QString(),
                          row == GridCells::HeaderRow};
            double value = 0;
            const bool number =
                row != GridCells::HeaderRow && col > 0 && (align & Qt::AlignRight) && readsAsNumber(text, &value);
            if (number)
                key.numberFormat = numberFormatOf(text.trimmed());
            lxw_format *format = formats.get(key);
            const QSize span = row == GridCells::HeaderRow ? QSize(1, 1) : grid.span(col, row);
            if (span != QSize(1, 1)) {
                // Hidden columns inside a merge are left out of it.
                int lastColumn = j;
                while (lastColumn + 1 < columns.size() && columns[lastColumn + 1] < col + span.width())
                    ++lastColumn;
                const int lastRow = std::min(i + span.height() - 1, int(rows.size()) - 1);
                if (lastColumn > j || lastRow > i) {
                    for (int y = i; y <= lastRow; ++y)
                        for (int x = j; x <= lastColumn; ++x)
                            covered.insert({y, x});
                    check(worksheet_merge_range(sheet, lxw_row_t(i), lxw_col_t(j), lxw_row_t(lastRow),
                                                lxw_col_t(lastColumn), text.toUtf8().constData(), format),
                          path);
                    continue;
                }
            }
            if (number)
                check(worksheet_write_number(sheet, lxw_row_t(i), lxw_col_t(j), value, format), path);
            else if (!text.isEmpty())
                check(worksheet_write_string(sheet, lxw_row_t(i), lxw_col_t(j), text.toUtf8().constData(), format),
                      path);
            else
                check(worksheet_write_blank(sheet, lxw_row_t(i), lxw_col_t(j), format), path);
        }
    }
    check(workbook_close(book), path);
}
