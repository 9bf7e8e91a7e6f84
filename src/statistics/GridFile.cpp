#include "statistics/GridFile.h"

#include "platform/AppError.h"
#include "platform/CsvText.h"
#include "platform/GridCells.h"
#include "platform/Spreadsheet.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

void WriteGridCsv(const GridCells &grid, const QString &path)
{
    QList<int> columns{0};
    for (int c = 1; c <= grid.columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            columns << c;
    QList<int> rows;
    for (int r = 0; r <= grid.rowCount(); ++r)
        rows << r;
    if (grid.isFooterVisible())
        rows << GridCells::FooterRow;

    QString text;
    for (int row : rows) {
        // Cells covered by a merge show nothing of their own.
        QSet<int> covered;
        if (row != GridCells::HeaderRow)
            for (int c = 1; c <= grid.columnCount(); ++c) {
                const QSize span = grid.span(c, row);
                for (int x = 1; x < span.width(); ++x)
                    covered.insert(c + x);
            }
        QStringList fields;
        for (int c : columns)
            fields << (covered.contains(c) ? QString() : grid.cell(c, row));
        text += CsvLine(fields) + QLatin1Char('\n');
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw AppError(QStringLiteral("无法写入文件：%1").arg(path), file.errorString());
}

void WriteGridFile(const GridCells &grid, const QString &path, const QString &sheetName)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("csv"))
        WriteGridCsv(grid, path);
    else if (suffix == QStringLiteral("xlsx"))
        WriteGridXlsx(grid, path, sheetName);
    else
        throw AppError(QStringLiteral("输出文件必须是 .csv 或 .xlsx 文件：%1").arg(path));
}
