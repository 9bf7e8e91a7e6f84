// Pagination with tables of heights. Every template line is dragged to 30
// units (taller than its one line of text), margins are 10 above and below,
// so a page holds rows while 20 + header + rows + footer ≤ page height.
#include "ReportTestUtil.h"
#include "report/run/CsvReportDataset.h"
#include "report/run/ReportPageBreaks.h"
#include "report/run/ReportRunTime.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ReportTest;

namespace {
constexpr int kLine = 30;

struct Layout {
    int header = 2;      // lines above the data line
    int pageFooter = 1;  // footer lines with "`SumPage"
    int sumAll = 1;      // footer lines with "`SumAll", only under the last rows
    int pageHeight = 1000;
};

// Header: "`PageNum/" | "`客户", then "头n" lines. Data: "#VQ.name" |
// "#VQ.amount" (0.00). Page footer: "小计" | "`SumPage(2)". Sum-all: "合计" |
// "`SumAll(2)".
QString makeTemplate(const QString &path, const Layout &layout)
{
    TReportControl control;
    control.TopMarginPx = 10;
    control.BottomMarginPx = 10;
    control.PageHeight = layout.pageHeight;
    for (int i = 0; i < layout.header; ++i)
        addLine(control, {150, 150}, i == 0 ? QStringList{"`PageNum/", "`客户"} : QStringList{QString("头%1").arg(i)},
                kLine);
    TReportLine *data = addLine(control, {150, 150}, {"#VQ.name", "#VQ.amount"}, kLine);
    data->Cell(1)->DisplayFormat = "0.00";
    for (int i = 0; i < layout.pageFooter; ++i)
        addLine(control, {150, 150}, {"小计", "`SumPage(2)"}, kLine)->Cell(1)->DisplayFormat = "0.00";
    for (int i = 0; i < layout.sumAll; ++i)
        addLine(control, {150, 150}, {"合计", "`SumAll(2)"}, kLine)->Cell(1)->DisplayFormat = "0.00";
    control.UpdateLines();
    control.SaveToFile(path);
    return path;
}

// Records "r1" … "rn" with amounts 1, 2, … n.
QString makeData(const QString &path, int records)
{
    QStringList rows;
    for (int i = 1; i <= records; ++i)
        rows << QString("r%1,%2").arg(i).arg(i);
    return writeCsv(path, {"name", "amount"}, rows);
}

struct Run {
    int pages = 0;
    int dataLine = 0;
    QStringList messages;
    QList<QStringList> texts;  // per page file
    QList<int> footerStarts;
    std::vector<std::shared_ptr<TReportFileContent>> files;  // per page file
};

Run render(const QString &templatePath, const QString &dataPath, bool blankRows, const QString &home)
{
    Run result;
    TReportRunTime run(home);
    run.SetMessageHandler([&](const QString &m, TReportMessageKind) { result.messages << m; });
    run.SetReportFile(templatePath);
    TCsvReportDataset data(dataPath);
    run.AddDataset("VQ", &data);
    run.SetVarValue("客户", "某某电缆厂");
    run.AddSpace = blankRows;
    result.pages = run.MakePages();
    result.dataLine = run.DataLineIndex();
    for (int n = 1; QFile::exists(run.PageFilePath(n)); ++n) {
        result.texts << pageTexts(run.PageFilePath(n));
        result.files.push_back(
            std::make_shared<TReportFileContent>(ReadReportFile(run.PageFilePath(n), TReportFileKind::Page)));
        result.footerStarts << result.files.back()->page.FooterStart;
    }
    run.DeletePageFiles();
    return result;
}

int dataRows(const QStringList &page)
{
    int n = 0;
    for (const QString &line : page)
        n += line.startsWith('r') ? 1 : 0;
    return n;
}

int blankRows(const QStringList &page) { return int(page.count("|")); }

// Carried totals: the header "`PageNum/" | "`客户", then (with headerBefore)
// "承前页" | "`SumBefore(2)"; the data line; the footer "过次页" |
// "`SumThrough(2)", then (with footerBefore) "上页累计" | "`sumbefore(2)",
// "小计" | "`SumPage(2)" and "合计" | "`SumAll(2)".
QString makeCarryTemplate(const QString &path, bool headerBefore, bool footerBefore, int pageHeight)
{
    TReportControl control;
    control.TopMarginPx = 10;
    control.BottomMarginPx = 10;
    control.PageHeight = pageHeight;
    auto sumLine = [&](const QString &label, const QString &sum) {
        addLine(control, {150, 150}, {label, sum}, kLine)->Cell(1)->DisplayFormat = "0.00";
    };
    addLine(control, {150, 150}, {"`PageNum/", "`客户"}, kLine);
    if (headerBefore)
        sumLine("承前页", "`SumBefore(2)");
    sumLine("#VQ.name", "#VQ.amount");
    sumLine("过次页", "`SumThrough(2)");
    if (footerBefore)
        sumLine("上页累计", "`sumbefore(2)");
    sumLine("小计", "`SumPage(2)");
    sumLine("合计", "`SumAll(2)");
    control.UpdateLines();
    control.SaveToFile(path);
    return path;
}

// Record i is named "ri" and amounts to i; every seventh name has a second
// line, so its row is taller than the others.
QString recordName(int i) { return i % 7 == 0 ? QString("r%1\r\n续").arg(i) : QString("r%1").arg(i); }

QString makeCarryData(const QString &path, int records)
{
    QStringList rows;
    for (int i = 1; i <= records; ++i)
        rows << (i % 7 == 0 ? '"' + recordName(i) + '"' : recordName(i)) + QString(",%1").arg(i);
    return writeCsv(path, {"name", "amount"}, rows);
}

QString money(double value) { return value == 0 ? QString() : QString::number(value, 'f', 2); }
}  // namespace

class TestReportPagination : public QObject {
    Q_OBJECT
private slots:
    // Page breaks over heights alone. A page is written "first:rows/blanks"
    // with P for the page footer and F for the final footer under it.
    void breakPages_data()
    {
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("margins");          // top and bottom each
        QTest::addColumn<QList<int>>("sections");  // header, page footer, final footer
        QTest::addColumn<QList<int>>("later");     // the same for the later pages; empty: as the first
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("blankRow");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<bool>("complete");
        // clang-format off
        // 20 + 60 + 3 × 30 + 60 = 230: exactly full with the final footer.
        QTest::newRow("all on one page") << 230 << 10 << QList<int>{60, 30, 60} << QList<int>{} << QList<int>{30, 30, 30} << 0
                                         << QStringList{"0:3/0 F"} << true;
        // The third row makes 20 + 60 + 90 + 30 = 200 > 180: it starts page 2; so on page 2.
        QTest::newRow("a row overflows the page footer") << 180 << 10 << QList<int>{60, 30, 60} << QList<int>{}
                                                         << QList<int>{30, 30, 30, 30, 30} << 0
                                                         << QStringList{"0:2/0 P", "2:2/0 P", "4:1/0 F"} << true;
        // Rows fit with the page footer (200) but not with the final footer (260).
        QTest::newRow("the final footer takes the last row along") << 200 << 10 << QList<int>{60, 30, 90} << QList<int>{}
                                                                   << QList<int>{30, 30, 30} << 0
                                                                   << QStringList{"0:2/0 P", "2:1/0 F"} << true;
        // 50 + 230 + 20 = 300 fits; with the last row (10) the final footer does
        // not (50 + 240 + 40 = 330): the last row moves on alone.
        QTest::newRow("rows of different heights") << 300 << 0 << QList<int>{50, 20, 40} << QList<int>{}
                                                   << QList<int>{100, 50, 80, 10} << 0
                                                   << QStringList{"0:3/0 P", "3:1/0 F"} << true;
        QTest::newRow("a row taller than any page") << 200 << 10 << QList<int>{60, 30, 60} << QList<int>{}
                                                    << QList<int>{30, 200, 30} << 0 << QStringList{"0:1/0 P"} << false;
        QTest::newRow("header and footer alone overflow") << 100 << 10 << QList<int>{60, 30, 60} << QList<int>{} << QList<int>{10}
                                                          << 0 << QStringList{} << false;
        QTest::newRow("no rows") << 300 << 10 << QList<int>{60, 30, 60} << QList<int>{} << QList<int>{} << 0 << QStringList{} << false;
        // 20 + 60 + 5 × 30 + 60 = 290; a sixth blank row would make 320.
        QTest::newRow("no rows, blank rows") << 300 << 10 << QList<int>{60, 30, 60} << QList<int>{} << QList<int>{} << 30
                                             << QStringList{"0:0/5 F"} << true;
        QTest::newRow("blank rows fill exactly") << 260 << 10 << QList<int>{60, 30, 60} << QList<int>{} << QList<int>{30, 30} << 30
                                                 << QStringList{"0:2/2 F"} << true;
        // The last row moves to page 2 (230 > 200), where one blank row fits.
        QTest::newRow("blank rows only under the last rows") << 200 << 10 << QList<int>{60, 30, 60} << QList<int>{}
                                                             << QList<int>{30, 30, 30} << 30
                                                             << QStringList{"0:2/0 P", "2:1/1 F"} << true;
        QTest::newRow("a blank row without height adds none") << 260 << 10 << QList<int>{60, 30, 60} << QList<int>{}
                                                              << QList<int>{30, 30} << 0 << QStringList{"0:2/0 F"}
                                                              << true;
        // Lines that carry the total forward make the later pages' header 30
        // taller: page 1 holds 3 rows (20 + 60 + 90 + 30 = 200), later pages 2
        // under the page footer, and 1 above the final footer (20 + 90 + 30 + 60).
        QTest::newRow("later pages carry lines") << 200 << 10 << QList<int>{60, 30, 60} << QList<int>{90, 30, 60}
                                                 << QList<int>{30, 30, 30, 30, 30, 30, 30} << 0
                                                 << QStringList{"0:3/0 P", "3:2/0 P", "5:1/0 P", "6:1/0 F"} << true;
        // The first page alone: its final footer lacks the carried-in line.
        QTest::newRow("one page, nothing carried") << 200 << 10 << QList<int>{60, 30, 60} << QList<int>{90, 60, 90}
                                                   << QList<int>{30, 30} << 0 << QStringList{"0:2/0 F"} << true;
        // A footer line that prints only before the last page: the rows fill
        // past the page footer's room when the final footer is smaller.
        QTest::newRow("page footer taller than the final") << 200 << 10 << QList<int>{60, 60, 30}
                                                           << QList<int>{} << QList<int>{30, 30, 30} << 0
                                                           << QStringList{"0:3/0 F"} << true;
        // clang-format on
    }
    void breakPages()
    {
        QFETCH(int, pageHeight);
        QFETCH(int, margins);
        QFETCH(QList<int>, sections);
        QFETCH(QList<int>, later);
        QFETCH(QList<int>, rows);
        QFETCH(int, blankRow);
        QFETCH(QStringList, pages);
        QFETCH(bool, complete);
        const std::vector<int64_t> heights(rows.begin(), rows.end());
        const TSectionHeights first{sections[0], sections[1], sections[2]};
        const TSectionHeights next = later.isEmpty() ? first : TSectionHeights{later[0], later[1], later[2]};
        const TPageBreaks breaks = BreakPages({pageHeight, margins, margins}, {first, next}, heights, blankRow);
        QStringList actual;
        for (const TPagePlan &page : breaks.pages)
            actual << QString("%1:%2/%3 %4")
                          .arg(page.firstRow)
                          .arg(page.rows)
                          .arg(page.blankRows)
                          .arg(page.last ? "F" : "P");
        QCOMPARE(actual, pages);
        QCOMPARE(breaks.complete, complete);
    }

    void pages_data()
    {
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("pageFooter");
        QTest::addColumn<int>("sumAll");
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QList<int>>("rows");    // data rows per page
        QTest::addColumn<QList<int>>("blanks");  // blank rows per page

        // 20 + 60 + 3 × 30 + 60 = 230: all on one page.
        // clang-format off
        QTest::newRow("three records on one page") << 2 << 1 << 1 << 1000 << 3 << false << QList<int>{3} << QList<int>{0};
        // 20 + 60 + 3 × 30 + 30 = 200 > 180: the third row goes back; so on page 2;
        // page 3 has room for the last row and the final footer (20 + 60 + 30 + 60 = 170).
        QTest::newRow("third row overflows") << 2 << 1 << 1 << 180 << 5 << false << QList<int>{2, 2, 1}
                                             << QList<int>{0, 0, 0};
        // Rows fit with the page footer (200) but not with the final footer (260):
        // the last row moves to a new page with the final footer.
        QTest::newRow("final footer does not fit") << 2 << 1 << 2 << 200 << 3 << false << QList<int>{2, 1}
                                                   << QList<int>{0, 0};
        // 20 + 60 + 60 + 60 = 200; three blank rows bring it to 290, a fourth would make 320.
        QTest::newRow("blank rows up to the last that fits") << 2 << 1 << 1 << 300 << 2 << true << QList<int>{2}
                                                             << QList<int>{3};
        // Exactly full: 20 + 60 + 4 × 30 + 60 = 260 with two blank rows.
        QTest::newRow("blank rows fill exactly") << 2 << 1 << 1 << 260 << 2 << true << QList<int>{2} << QList<int>{2};
        QTest::newRow("empty dataset with blank rows") << 2 << 1 << 1 << 300 << 0 << true << QList<int>{0}
                                                       << QList<int>{5};
        QTest::newRow("data line first: no header") << 0 << 1 << 1 << 110 << 4 << false << QList<int>{2, 1, 1}
                                                    << QList<int>{0, 0, 0};
        // The final footer pushes the last row over (230 > 200); blank rows only
        // on the last page: 20 + 60 + 2 × 30 + 60 = 200.
        QTest::newRow("blank rows after overflow") << 2 << 1 << 1 << 200 << 3 << true << QList<int>{2, 1}
                                                   << QList<int>{0, 1};
        // clang-format on
    }
    void pages()
    {
        QFETCH(int, header);
        QFETCH(int, pageFooter);
        QFETCH(int, sumAll);
        QFETCH(int, pageHeight);
        QFETCH(int, records);
        QFETCH(bool, blank);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, blanks);
        QTemporaryDir dir;
        const Run r = render(makeTemplate(dir.filePath("t.ept"), {header, pageFooter, sumAll, pageHeight}),
                             makeData(dir.filePath("d.csv"), records), blank, dir.path());
        QCOMPARE(r.messages, QStringList());
        QCOMPARE(r.pages, rows.size());
        QCOMPARE(r.texts.size(), rows.size());
        QCOMPARE(r.dataLine, header);
        int record = 1;
        for (int p = 0; p < rows.size(); ++p) {
            const QStringList &page = r.texts[p];
            const bool last = p == rows.size() - 1;
            QCOMPARE(dataRows(page), rows[p]);
            QCOMPARE(blankRows(page), blanks[p]);
            QCOMPARE(page.size(), header + rows[p] + blanks[p] + pageFooter + (last ? sumAll : 0));
            QCOMPARE(r.footerStarts[p], header + rows[p] + blanks[p]);
            if (header > 0)
                QCOMPARE(page.first(), QString("第 %1/%2 页|某某电缆厂").arg(p + 1).arg(rows.size()));
            // Records follow on from page to page; the page sum adds this page's amounts.
            double pageSum = 0;
            for (int i = 0; i < rows[p]; ++i, ++record) {
                QCOMPARE(page[header + i], QString("r%1|%2.00").arg(record).arg(record));
                pageSum += record;
            }
            const QString sumText = pageSum == 0 ? QString() : QString::number(pageSum, 'f', 2);
            QCOMPARE(page[r.footerStarts[p]], "小计|" + sumText);
            if (last && sumAll > 0) {
                const double total = records * (records + 1) / 2.0;
                QCOMPARE(page.last(), "合计|" + (total == 0 ? QString() : QString::number(total, 'f', 2)));
            }
        }
        QCOMPARE(record, records + 1);
    }

    // 承前页 and 过次页 over 1 to 1,000 records: on every page the carried-in
    // line holds the rows of the earlier pages and the carried-out line the
    // rows through this page; the first page carries nothing in, the last
    // nothing out but the grand total; every record prints once, in order; no
    // page runs past its bottom margin, and a page breaks only when the next
    // row would not fit.
    void carriedTotals_data()
    {
        QTest::addColumn<bool>("headerBefore");
        QTest::addColumn<bool>("footerBefore");
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("blank");
        const struct {
            const char *name;
            bool headerBefore, footerBefore;
            int pageHeight;
        } layouts[] = {
            {"carried in the header", true, false, 330},
            {"carried in header and footer", true, true, 360},
            {"carried in the footer only", false, true, 300},
            {"tall pages", true, false, 1058},
        };
        for (const auto &layout : layouts)
            for (int records : {1, 2, 3, 7, 10, 57, 1000})
                for (bool blank : {false, true})
                    QTest::addRow("%s, %d records%s", layout.name, records, blank ? ", blank rows" : "")
                        << layout.headerBefore << layout.footerBefore << layout.pageHeight << records << blank;
    }
    void carriedTotals()
    {
        QFETCH(bool, headerBefore);
        QFETCH(bool, footerBefore);
        QFETCH(int, pageHeight);
        QFETCH(int, records);
        QFETCH(bool, blank);
        QTemporaryDir dir;
        const Run r = render(makeCarryTemplate(dir.filePath("t.ept"), headerBefore, footerBefore, pageHeight),
                             makeCarryData(dir.filePath("d.csv"), records), blank, dir.path());
        QCOMPARE(r.messages, QStringList());
        const int pages = r.pages;
        QCOMPARE(r.texts.size(), pages);
        int record = 1;
        double before = 0;  // the rows of the earlier pages
        for (int p = 1; p <= pages; ++p) {
            const QStringList &page = r.texts[p - 1];
            const TReportFileContent &file = *r.files[size_t(p - 1)];
            const bool first = p == 1, last = p == pages;
            QStringList header{QString("第 %1/%2 页|某某电缆厂").arg(p).arg(pages)};
            if (headerBefore && !first)
                header << "承前页|" + money(before);
            QCOMPARE(page.mid(0, header.size()), header);

            double pageSum = 0;
            int line = int(header.size());
            for (; line < r.footerStarts[p - 1] && page[line] != "|"; ++line, ++record) {
                QCOMPARE(page[line], QString("%1|%2.00").arg(recordName(record)).arg(record));
                pageSum += record;
            }
            QVERIFY2(line > int(header.size()), "a page without rows");
            for (; line < r.footerStarts[p - 1]; ++line)
                QVERIFY(last && blank && page[line] == "|");  // blank rows only under the last rows

            QStringList footer;
            if (!last)
                footer << "过次页|" + money(before + pageSum);
            if (footerBefore && !first)
                footer << "上页累计|" + money(before);
            footer << "小计|" + money(pageSum);
            if (last)
                footer << "合计|" + money(records * (records + 1) / 2.0);
            QCOMPARE(page.mid(r.footerStarts[p - 1]), footer);
            before += pageSum;

            const int limit = pageHeight - 10;
            const int bottom = file.lines.back()->LineRect.bottom;
            QVERIFY2(bottom <= limit, qPrintable(QString("page %1 ends at %2").arg(p).arg(bottom)));
            // Before the last two pages (the last row may move on with the
            // final footer), the next page's first row would not have fitted.
            if (p <= pages - 2) {
                const TReportFileContent &next = *r.files[size_t(p)];
                const TReportLine &nextRow = *next.lines[size_t(headerBefore ? 2 : 1)];
                QVERIFY2(bottom + nextRow.LineHeight() > limit, qPrintable(QString("page %1 had room").arg(p)));
            }
        }
        QCOMPARE(record, records + 1);
    }

    void countingRunWritesNothing()
    {
        QTemporaryDir dir;
        TReportRunTime run(dir.path());
        run.SetReportFile(makeTemplate(dir.filePath("t.ept"), {2, 1, 1, 180}));
        TCsvReportDataset data(makeData(dir.filePath("d.csv"), 5));
        run.AddDataset("VQ", &data);
        QCOMPARE(run.FillReport(false, 0), 3);
        QVERIFY(!QFile::exists(run.PageFilePath(1)));
        QCOMPARE(run.FillReport(true, 3), 2);  // the data line's index
        QVERIFY(QFile::exists(run.PageFilePath(3)));
        QVERIFY(!QFile::exists(run.PageFilePath(4)));
        QCOMPARE(run.FirstSumAllLine(), 4);
    }

    void withoutDataLineOnePage()
    {
        QTemporaryDir dir;
        TReportControl control;
        control.PageHeight = 300;
        for (int i = 0; i < 40; ++i)  // 1200 units, four times the page
            addLine(control, {100}, {QString("行%1").arg(i)}, kLine);
        addLine(control, {100}, {"`PageNum-"}, kLine);
        control.UpdateLines();
        control.SaveToFile(dir.filePath("t.ept"));
        TReportRunTime run(dir.path());
        run.SetReportFile(dir.filePath("t.ept"));
        QCOMPARE(run.MakePages(), 1);
        QCOMPARE(run.DataLineIndex(), 0);
        const QStringList texts = pageTexts(run.PageFilePath(1));
        QCOMPARE(texts.size(), 41);
        QCOMPARE(texts.last(), QString("第 1-1 页"));
    }

    void emptyDatasetWithoutBlankRows()
    {
        QTemporaryDir dir;
        const Run r =
            render(makeTemplate(dir.filePath("t.ept"), {}), makeData(dir.filePath("d.csv"), 0), false, dir.path());
        QCOMPARE(r.pages, 0);
        QCOMPARE(r.texts.size(), 0);
        QCOMPARE(r.messages, QStringList({"表格未能完全处理,请调整单元格宽度或页边距等设置"}));
    }

    // Record 3's name has so many lines that its row would be taller than any
    // page: it is cut, with "…", to the room a page leaves a row (180 less the
    // header and final footer, 120), and every record prints.
    void rowTallerThanThePageIsCut()
    {
        QTemporaryDir dir;
        QStringList rows{"r1,1", "r2,2", "\"r3" + QString("\r\nx").repeated(60) + "\",3", "r4,4"};
        const Run r = render(makeTemplate(dir.filePath("t.ept"), {2, 1, 1, 200}),
                             writeCsv(dir.filePath("d.csv"), {"name", "amount"}, rows), false, dir.path());
        QCOMPARE(r.messages, QStringList({"有单元格的文字太长，一页放不下，印出的文字已截断（以“…”结尾）"}));
        QStringList printed;
        for (int p = 0; p < r.pages; ++p) {
            const TReportFileContent &page = *r.files[size_t(p)];
            QVERIFY(page.lines.back()->LineRect.bottom <= 190);
            for (int l = 2; l < page.page.FooterStart; ++l)
                printed << page.lines[size_t(l)]->Cell(0)->CellText;
        }
        QCOMPARE(printed.size(), 4);
        QCOMPARE(printed[0], QString("r1"));
        QVERIFY(printed[2].startsWith("r3\r\nx") && printed[2].endsWith("…"));
        QVERIFY(printed[2].count("\r\n") < 60);
        QCOMPARE(printed[3], QString("r4"));
    }

    // A value of 30,000 characters, in a row or in the header, prints cut to
    // what a page holds, and fast: it is cut to what a page file keeps before
    // anything measures it.
    void hugeValuesPrintCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese") << QString("电缆").repeated(15000);
        QTest::newRow("one word") << QString("x").repeated(30000);
    }
    void hugeValuesPrintCut()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        QElapsedTimer timer;
        timer.start();
        TReportRunTime run(dir.path());
        QStringList messages;
        run.SetMessageHandler([&](const QString &m, TReportMessageKind) { messages << m; });
        run.SetReportFile(makeTemplate(dir.filePath("t.ept"), {2, 1, 1, 1000}));
        TCsvReportDataset data(writeCsv(dir.filePath("d.csv"), {"name", "amount"}, {"r1,1", text + ",2", "r3,3"}));
        run.AddDataset("VQ", &data);
        run.SetVarValue("客户", text);
        const int pages = run.MakePages();
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(messages, QStringList({"有单元格的文字太长，一页放不下，印出的文字已截断（以“…”结尾）"}));
        QStringList rows;
        for (int n = 1; n <= pages; ++n) {
            const TReportFileContent page = ReadReportFile(run.PageFilePath(n), TReportFileKind::Page);
            QVERIFY(page.lines.back()->LineRect.bottom <= 990);
            QVERIFY(page.lines[0]->Cell(1)->CellText.endsWith("…"));  // the customer in the header
            for (int l = 2; l < page.page.FooterStart; ++l)
                rows << page.lines[size_t(l)]->Cell(0)->CellText + "|" + page.lines[size_t(l)]->Cell(1)->CellText;
        }
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], QString("r1|1.00"));
        QVERIFY(rows[1].startsWith(text.left(10)) && rows[1].endsWith("…|2.00"));
        QCOMPARE(rows[2], QString("r3|3.00"));
        QVERIFY2(elapsed < 3000, qPrintable(QString("%1 ms").arg(elapsed)));
    }

    void sumsSkipWhatIsNotANumber()
    {
        QTemporaryDir dir;
        const QStringList rows{"r1,\"1,234.50\"", "r2,abc", "r3,", "r4,0.5"};
        const Run r = render(makeTemplate(dir.filePath("t.ept"), {}),
                             writeCsv(dir.filePath("d.csv"), {"name", "amount"}, rows), false, dir.path());
        QCOMPARE(r.pages, 1);
        QCOMPARE(r.texts[0].at(2), QString("r1|1,234.50"));  // a text that is no plain number prints as it is
        QCOMPARE(r.texts[0].at(3), QString("r2|abc"));
        QCOMPARE(r.texts[0].last(), QString("合计|1235.00"));
    }

    // Header blocks stay merged on every page; the footer's "#" cells read the first record.
    void mergesAndFooterFields()
    {
        QTemporaryDir dir;
        TReportControl control;
        control.TopMarginPx = 10;
        control.BottomMarginPx = 10;
        control.PageHeight = 200;
        addLine(control, {100, 100}, {"甲", "乙"}, kLine);
        addLine(control, {100, 100}, {"丙", "丁"}, kLine);
        control.Lines[0]->Cell(0)->AddSlave(control.Lines[1]->Cell(0));
        addLine(control, {100, 100}, {"#VQ.name", "#VQ.amount"}, kLine);
        addLine(control, {100, 100}, {"首条", "#VQ.name"}, kLine);
        control.UpdateLines();
        control.SaveToFile(dir.filePath("t.ept"));
        TReportRunTime run(dir.path());
        run.SetReportFile(dir.filePath("t.ept"));
        TCsvReportDataset data(makeData(dir.filePath("d.csv"), 7));
        run.AddDataset("VQ", &data);
        QCOMPARE(run.MakePages(), 3);  // 20 + 60 + 3 × 30 + 30 = 200 per page
        for (int n = 1; n <= 3; ++n) {
            const TReportFileContent page = ReadReportFile(run.PageFilePath(n), TReportFileKind::Page);
            const TReportCell *master = page.lines[0]->Cell(0);
            QCOMPARE(master->CellText, QString("甲丙"));
            QCOMPARE(master->SlaveCells, std::vector<TReportCell *>{page.lines[1]->Cell(0)});
            QCOMPARE(page.lines.back()->Cell(1)->CellText, QString("r1"));
        }
        run.DeletePageFiles();
        QVERIFY(!QDir(run.TempPath()).exists());
    }

    // Only template cells are formulas: a variable or a field whose value
    // looks like one prints as typed.
    void dataTextsAreNeverFormulas_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *text : {"`SumAll(2)", "`SumPage(2)", "`PageNum/", "`PageNum", "`SumAll(", "`客户"})
            QTest::newRow(text) << QString(text);
    }
    void dataTextsAreNeverFormulas()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString name = text.contains(',') || text.contains('"') ? '"' + text + '"' : text;
        TReportRunTime run(dir.path());
        QStringList messages;
        run.SetMessageHandler([&](const QString &m, TReportMessageKind) { messages << m; });
        run.SetReportFile(makeTemplate(dir.filePath("t.ept"), {}));
        TCsvReportDataset data(writeCsv(dir.filePath("d.csv"), {"name", "amount"}, {name + ",5"}));
        run.AddDataset("VQ", &data);
        run.SetVarValue("客户", text);
        QCOMPARE(run.MakePages(), 1);
        const QStringList page = pageTexts(run.PageFilePath(1));
        QCOMPARE(page.at(0), "第 1/1 页|" + text);
        QCOMPARE(page.at(2), text + "|5.00");
        QCOMPARE(page.at(3), QString("小计|5.00"));  // the template's own formulas still work
        QCOMPARE(page.at(4), QString("合计|5.00"));
        QCOMPARE(messages, QStringList());
    }

    // The label of a sum-all line merged down into the line below: the page
    // footer leaves the sum-all line out, and the line below stands alone on
    // the pages before the last; the last page shows the whole block.
    void footerMergeAroundSumAll_data()
    {
        QTest::addColumn<QStringList>("below");  // the line under the sum-all line
        QTest::addColumn<bool>("belowIsSumAll");
        QTest::newRow("into a page-footer line") << QStringList{"", "签字"} << false;
        QTest::newRow("into a second sum-all line") << QStringList{"", "`SumAll(2)"} << true;
    }
    void footerMergeAroundSumAll()
    {
        QFETCH(QStringList, below);
        QFETCH(bool, belowIsSumAll);
        QTemporaryDir dir;
        TReportControl control;
        control.TopMarginPx = 10;
        control.BottomMarginPx = 10;
        control.PageHeight = 200;
        addLine(control, {150, 150}, {"#VQ.name", "#VQ.amount"}, kLine);
        addLine(control, {150, 150}, {"小计", "`SumPage(2)"}, kLine);
        addLine(control, {150, 150}, {"合计", "`SumAll(2)"}, kLine);
        addLine(control, {150, 150}, below, kLine);
        control.Lines[2]->Cell(0)->AddSlave(control.Lines[3]->Cell(0));
        control.UpdateLines();
        const QString path = dir.filePath("t.ept");
        control.SaveToFile(path);
        // Page footer 60 (or 30 without the second line), final footer 90:
        // 20 + 4 × 30 + 60 = 200 holds four rows; the last page takes the rest.
        const Run r = render(path, makeData(dir.filePath("d.csv"), 6), false, dir.path());
        QCOMPARE(r.messages, QStringList());
        const int perPage = belowIsSumAll ? 5 : 4;
        QCOMPARE(r.pages, 2);
        QCOMPARE(dataRows(r.texts[0]), perPage);
        QCOMPARE(r.texts[0].size(), perPage + (belowIsSumAll ? 1 : 2));
        if (!belowIsSumAll)
            QCOMPARE(r.texts[0].last(), QString("|签字"));
        const TReportFileContent &last = *r.files.back();
        const size_t footer = size_t(last.page.FooterStart);
        QCOMPARE(last.lines.size(), footer + 3);
        const TReportCell *master = last.lines[footer + 1]->Cell(0);
        QCOMPARE(master->CellText, QString("合计"));
        QCOMPARE(master->SlaveCells, std::vector<TReportCell *>{last.lines[footer + 2]->Cell(0)});
        QCOMPARE(last.lines[footer + 1]->Cell(1)->CellText, QString("21"));
    }
};

QTEST_MAIN(TestReportPagination)
#include "test_report_pagination.moc"
