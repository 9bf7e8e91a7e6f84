#include "cli/CliInquiry.h"

#include "platform/AppError.h"
#include "platform/GridCells.h"
#include "sales/InquiryImport.h"
#include "statistics/GridFile.h"

namespace {
const QString kUsage = QStringLiteral("用法: tandrel-cli inquiry FILE [--customer NAME] --out OUT.csv");

QString takeOption(QStringList &args, const QString &name)
{
    const int at = int(args.indexOf(name));
    if (at < 0)
        return {};
    if (at + 1 >= args.size())
        throw AppError(kUsage);
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}
}  // namespace

int RunInquiry(const QStringList &arguments, const std::function<QSqlDatabase()> &connect)
{
    QStringList args = arguments;
    const QString customer = takeOption(args, QStringLiteral("--customer"));
    const QString out = takeOption(args, QStringLiteral("--out"));
    if (args.size() != 1 || out.isEmpty())
        throw AppError(kUsage);
    const QSqlDatabase db = connect();
    InquirySheet sheet = FindInquirySheet(InquiryFile(args.first()));
    if (!sheet.columns)
        sheet.columns = RememberedInquiryColumns(db, customer);
    if (!sheet.columns)
        throw AppError(InquiryHeaderMissingMessage());
    const InquiryReview matched = MatchInquiry(db, sheet.cells, *sheet.columns);
    const QList<InquiryLine> &lines = matched.lines();

    GridCells grid;
    grid.setColumnCount(6);
    grid.setRowCount(int(lines.size()));
    const QStringList header = {QStringLiteral("行号"), QStringLiteral("原文"), QStringLiteral("型号"),
                                QStringLiteral("规格"), QStringLiteral("数量"), QStringLiteral("单位"),
                                QStringLiteral("状态")};
    for (int c = 0; c < header.size(); ++c)
        grid.setCell(c, GridCells::HeaderRow, header.at(c));
    for (int i = 0; i < lines.size(); ++i) {
        const InquiryLine &line = lines.at(i);
        const InquiryOutcome o = matched.outcome(i);
        const QStringList cells = {QString::number(line.sheetRow), line.text, o.model, o.spec, o.quantity, o.unit,
                                   InquiryStateText(line.state())};
        for (int c = 0; c < cells.size(); ++c)
            grid.setCell(c, i + 1, cells.at(c));
    }
    WriteGridCsv(grid, out);
    return 0;
}
