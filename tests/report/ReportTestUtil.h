#pragma once
// Small builders for report tests: lines of cells with given widths and
// texts, CSV data files, and page files read back as texts.

#include "report/model/ReportControl.h"
#include "report/model/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace ReportTest {

// Appends a line of cells with these widths and texts (texts may be shorter).
inline TReportLine *addLine(TReportControl &control, const QList<int> &widths, const QStringList &texts = {},
                            int dragHeight = 0)
{
    TReportLine *line = control.AppendLine();
    line->DragHeight = dragHeight;
    for (int i = 0; i < widths.size(); ++i) {
        TReportCell *cell = line->AppendCell();
        cell->SetWidth(widths.at(i));
        cell->SetCellText(i < texts.size() ? texts.at(i) : QString());
    }
    return line;
}

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
}

// A CSV data file: header fields, then one comma-joined row per entry.
inline QString writeCsv(const QString &path, const QStringList &header, const QStringList &rows)
{
    return writeFile(path, (header.join(QLatin1Char(',')) + QLatin1Char('\n') + rows.join(QLatin1Char('\n')) +
                            (rows.isEmpty() ? QString() : QStringLiteral("\n")))
                               .toUtf8());
}

// The texts of every line of a page file, cells joined by "|".
inline QStringList pageTexts(const QString &path)
{
    const TReportFileContent page = ReadReportFile(path, TReportFileKind::Page);
    QStringList lines;
    for (const auto &line : page.lines) {
        QStringList cells;
        for (const auto &cell : line->Cells)
            cells << cell->CellText;
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// The texts a page file paints, in painting order (lines top-down, cells left
// to right, a block's text once, none of a QR code) and without any white space.
inline QString paintedText(const QString &path)
{
    const TReportFileContent page = ReadReportFile(path, TReportFileKind::Page);
    QString text;
    for (const auto &line : page.lines)
        for (const auto &cell : line->Cells)
            if (!cell->OwnerCell && !cell->QrCode)
                text += cell->CellText;
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

}  // namespace ReportTest
