// A report of 10,000 records: a 3-line header, a data line of 8 cells and a
// footer with page sums and totals. Counting run + writing run + PDF, against
// painting the same cells straight to a PDF with QPainter in the same run.
// Peak memory is measured in child processes at two record counts.
//
// Run: build-test/bin/bench_report [records]
#include "report/model/ReportControl.h"
#include "report/run/CsvReportDataset.h"
#include "report/run/ReportPdf.h"
#include "report/run/ReportRunTime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {
constexpr int kRow = 24;
const int kWidths[8] = {40, 120, 90, 90, 50, 80, 80, 103};  // 653 units

QString makeTemplate(const QString &path)
{
    TReportControl control;
    const auto line = [&](const QStringList &texts, bool full) {
        TReportLine *l = control.AppendLine();
        l->DragHeight = kRow;
        for (int i = 0; i < (full ? 8 : 1); ++i) {
            TReportCell *cell = l->AppendCell();
            cell->SetWidth(full ? kWidths[i] : 653);
            cell->SetLogFont(MakeLogFont(QStringLiteral("宋体"), 10));
            cell->SetCellText(texts.value(i));
            if (i >= 5)
                cell->HorzAlign = 2;
        }
        return l;
    };
    line({QStringLiteral("`公司名称")}, false);
    line({QStringLiteral("报价单 `单号")}, false);
    line({QStringLiteral("序号"), QStringLiteral("产品名称"), QStringLiteral("型号"), QStringLiteral("规格"),
          QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额")},
         true);
    TReportLine *data = line({QStringLiteral("#VQ.n"), QStringLiteral("#VQ.name"), QStringLiteral("#VQ.model"),
                              QStringLiteral("#VQ.spec"), QStringLiteral("#VQ.unit"), QStringLiteral("#VQ.qty"),
                              QStringLiteral("#VQ.price"), QStringLiteral("#VQ.amount")},
                             true);
    data->Cell(7)->DisplayFormat = QStringLiteral("0,.00");
    line({QString(),
          QStringLiteral("本页小计"),
          {},
          {},
          {},
          QStringLiteral("`SumPage(6)"),
          {},
          QStringLiteral("`SumPage(8)")},
         true);
    line(
        {QString(), QStringLiteral("合计"), {}, {}, {}, QStringLiteral("`SumAll(6)"), {}, QStringLiteral("`SumAll(8)")},
        true);
    control.UpdateLines();
    control.SaveToFile(path);
    return path;
}

QString makeData(const QString &path, int records)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("n,name,model,spec,unit,qty,price,amount\n");
    for (int i = 1; i <= records; ++i)
        f.write(QStringLiteral("%1,电力电缆,YJV22-%2,3*%3+1*%4,米,%5,%6,%7\n")
                    .arg(i)
                    .arg(i % 7)
                    .arg(i % 240)
                    .arg(i % 120)
                    .arg(100 + i % 900)
                    .arg(20 + (i % 50) * 0.5)
                    .arg((100 + i % 900) * (20 + (i % 50) * 0.5), 0, 'f', 2)
                    .toUtf8());
    return path;
}

// The process's own processor time, which moves less than the wall time
// when other programs share the machine.
double processorMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Result {
    int pages = 0;
    double ms = 0;
    double cpuMs = 0;
};

Result engine(const QString &dir, const QString &templatePath, const QString &dataPath)
{
    const double cpu = processorMs();
    QElapsedTimer timer;
    timer.start();
    TReportRunTime run(dir);
    run.SetReportFile(templatePath);
    TCsvReportDataset data(dataPath);
    run.AddDataset(QStringLiteral("VQ"), &data);
    run.SetVarValue(QStringLiteral("公司名称"), QStringLiteral("Velqor电线电缆有限公司"));
    run.SetVarValue(QStringLiteral("单号"), QStringLiteral("BJ0007"));
    const int pages = run.MakePages();
    WritePagesToPdf(QDir(dir).filePath(QStringLiteral("engine.pdf")), pages,
                    [&run](int n) { return run.PageFilePath(n); });
    run.DeletePageFiles();
    return {pages, timer.nsecsElapsed() / 1e6, processorMs() - cpu};
}

// The same cells straight onto the PDF: borders and one drawText per cell.
Result direct(const QString &dir, const QString &dataPath, int pages, int rowsPerPage)
{
    const double cpu = processorMs();
    QElapsedTimer timer;
    timer.start();
    TCsvReportDataset data(dataPath);
    QPdfWriter writer(QDir(dir).filePath(QStringLiteral("direct.pdf")));
    writer.setResolution(96);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
    QPainter p(&writer);
    p.setFont(FontOfLogFont(MakeLogFont(QStringLiteral("宋体"), 10)));
    const auto row = [&](int y, const QStringList &texts) {
        int x = 77;
        for (int i = 0; i < 8; ++i) {
            const QRect r(x, y, kWidths[i], kRow);
            p.drawRect(r);
            p.drawText(r.adjusted(6, 0, -6, 0), (i >= 5 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       texts.value(i));
            x += kWidths[i];
        }
    };
    data.First();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        int y = 77;
        p.drawText(QRect(77, y, 653, kRow), Qt::AlignLeft, QStringLiteral("Velqor电线电缆有限公司"));
        p.drawText(QRect(77, y += kRow, 653, kRow), Qt::AlignLeft, QStringLiteral("报价单 BJ0007"));
        row(y += kRow,
            {QStringLiteral("序号"), QStringLiteral("产品名称"), QStringLiteral("型号"), QStringLiteral("规格"),
             QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额")});
        for (int r = 0; r < rowsPerPage && !data.Eof(); ++r, data.Next()) {
            QStringList texts;
            for (int f = 0; f < 8; ++f)
                texts << data.DisplayText(f);
            row(y += kRow, texts);
        }
        row(y += kRow, {QString(),
                        QStringLiteral("本页小计"),
                        {},
                        {},
                        {},
                        QStringLiteral("123456"),
                        {},
                        QStringLiteral("1,234,567.00")});
        if (page == pages)
            row(y += kRow, {QString(),
                            QStringLiteral("合计"),
                            {},
                            {},
                            {},
                            QStringLiteral("9999999"),
                            {},
                            QStringLiteral("99,999,999.00")});
    }
    p.end();
    return {pages, timer.nsecsElapsed() / 1e6, processorMs() - cpu};
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs the engine alone for a record count in this process; prints peak memory.
int memoryChild(int records)
{
    QTemporaryDir dir;
    const Result r = engine(dir.path(), makeTemplate(dir.filePath(QStringLiteral("t.ept"))),
                            makeData(dir.filePath(QStringLiteral("d.csv")), records));
    std::printf("%d %ld\n", r.pages, peakKilobytes());
    return 0;
}

long childPeak(const QString &program, int records, int *pages)
{
    QProcess child;
    child.start(program, {QStringLiteral("--memory"), QString::number(records)});
    child.waitForFinished(-1);
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
    *pages = parts.value(0).toInt();
    return parts.value(1).trimmed().toLong();
}
}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--memory"))
        return memoryChild(args.at(2).toInt());
    const int records = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 10000;

    QTemporaryDir dir;
    const QString templatePath = makeTemplate(dir.filePath(QStringLiteral("t.ept")));
    const QString dataPath = makeData(dir.filePath(QStringLiteral("d.csv")), records);
    engine(dir.path(), templatePath, dataPath);  // warm the font caches
    const Result ours = engine(dir.path(), templatePath, dataPath);
    const int rowsPerPage = (records + ours.pages - 1) / ours.pages;  // as many rows as the engine's pages hold
    const Result base = direct(dir.path(), dataPath, ours.pages, rowsPerPage);
    std::printf("%d records, %d pages: engine %.0f ms (%.1f pages/s); direct QPainter %.0f ms (%.1f pages/s); "
                "ratio %.2f (target <= 1.3); processor time %.0f / %.0f ms, ratio %.2f\n",
                records, ours.pages, ours.ms, ours.pages * 1000 / ours.ms, base.ms, ours.pages * 1000 / base.ms,
                ours.ms / base.ms, ours.cpuMs, base.cpuMs, ours.cpuMs / base.cpuMs);
    int smallPages = 0, largePages = 0;
    const long small = childPeak(app.applicationFilePath(), records / 5, &smallPages);
    const long large = childPeak(app.applicationFilePath(), records, &largePages);
    std::printf("peak memory: %d pages %ld kB, %d pages %ld kB (ratio %.2f)\n", smallPages, small, largePages, large,
                double(large) / small);
    return 0;
}
