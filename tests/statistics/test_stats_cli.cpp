// tandrel-cli stats: every view on documents stored by plain inserts, written
// as the grid shows it, in CSV and in .xlsx; its refusals.
#include "platform/Spreadsheet.h"
#include "statistics/BuildStatistic.h"

#include <QFile>
#include <QTest>

#include "StatFixture.h"
#include "support/CliProcess.h"
#include "support/TestDataFile.h"

namespace {
void addDocuments(const QSqlDatabase &db)
{
    InsertRow(db, "picuslink", {{"FParentID", 1}, {"FName", "甲公司"}, {"FHide", 0}});
    const QVariantMap a{{"fname", "电力电缆"},   {"fxinghao", "YJV"}, {"fguige", "3*95"},        {"funit", "米"},
                        {"fcontractno", "HT-1"}, {"fchepai", "FP-1"}, {"finvoice", "出货已开票"}};
    AddBillLine(db, 1, 1, "2009-03-02", "甲公司", 1.5, 100.25, 90, a);
    AddBillLine(db, 1, 2, "2009-03-02", "甲公司", 2.125, 10, 8, a);
    AddBillLine(db, 1, 3, "2009-03-02", "甲公司", 3, 1, 1, a);
    AddBillLine(db, 2, 1, "2009-03-31", "乙,\"引号\"公司", 4, 2, 1,
                {{"fname", "控制电缆"}, {"funit", "米"}, {"finvoice", "已出货没开票"}});
    AddBillLine(db, 3, 1, "2009-04-01", "甲公司", 100, 100, 0, a);
    AddReceipt(db, 1, "2009-03-10", "甲公司", 50, {{"fcontractno", "HT-1"}, {"FInvoiceNo", "FP-1"}});
    InsertRow(db, "cqsalequote",
              {{"FInterID", 1},
               {"FEntryID", 1},
               {"fbillno", "BJ1"},
               {"FDate", "2009-03-01"},
               {"fcs", "甲公司"},
               {"fcontractno", "HT-1"},
               {"fqty", 2},
               {"fprice", 3},
               {"FGRCB", 1}});
}

void setPatterns(const QSqlDatabase &db, const QString &quantity, const QString &price)
{
    RunSql(db, "update pisysparameter set fparameter=? where fname=?", {quantity, "数量精度"});
    RunSql(db, "update pisysparameter set fparameter=? where fname=?", {price, "单价精度"});
}

QString csvField(const QString &t)
{
    if (!t.contains(',') && !t.contains('"') && !t.contains('\n'))
        return t;
    return '"' + QString(t).replace("\"", "\"\"") + '"';
}

// The lines a user sees in the grid: header, rows, footer; row numbers first,
// hidden columns left out.
QStringList shownLines(const GridCells &g)
{
    QList<int> rows;
    for (int r = 0; r <= g.rowCount(); ++r)
        rows << r;
    rows << GridCells::FooterRow;
    QStringList lines;
    for (int r : rows) {
        QStringList fields{csvField(g.cell(0, r))};
        for (int c = 1; c <= g.columnCount(); ++c)
            if (!g.isColumnHidden(c))
                fields << csvField(g.cell(c, r));
        lines << fields.join(',');
    }
    return lines;
}

QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {"byte-order mark"};
    QStringList lines = QString::fromUtf8(bytes).split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
}  // namespace

class TestStatsCli : public QObject {
    Q_OBJECT
private slots:
    void everyView_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        for (const StatViewInfo &info : StatViews())
            for (const auto &[q, p] : {std::pair<const char *, const char *>{"0.00", "0.00"}, {"0.000", "0"}})
                QTest::newRow(qPrintable(info.name + " " + q + "/" + p)) << info.name << QString(q) << QString(p);
    }
    void everyView()
    {
        QFETCH(QString, view);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        TestDataFile file;
        addDocuments(file.db());
        setPatterns(file.db(), quantity, price);
        const QString customer = view == "receivables-contract" || view == "ledger-contract" ? "HT-1" : "甲";
        const QString out = file.path("out.csv");
        const CliRun r =
            RunTandrelCli(file.cliArgs() + QStringList{"stats", view, "--from", "2009-03-01", "--to", "2009-03-31",
                                                       "--customer", customer, "--invoicing", "开票", "--out", out});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);

        GridCells g;
        const StatConditions c{QDate(2009, 3, 1), QDate(2009, 3, 31), customer, "开票"};
        BuildStatistic(file.db(), *StatViewNamed(view), c, StatFormats{quantity, price, "yyyy-MM-dd"}, g);
        const QStringList lines = fileLines(out);
        QCOMPARE(lines, shownLines(g));
        QVERIFY(g.rowCount() >= 1);
        QVERIFY(lines.first().startsWith(','));  // the row-number column's empty header
    }

    // The records page as a file, worked by hand, with both number patterns.
    void recordsByHand_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QStringList>("lines");
        const QString head = ",单号,日期,合同号,发票号,客户名称,产品名称,型号,规格,颜色,包装,数量,单价,单位,金额,利润,"
                             "已收利润,未收利润,备注,制单人,经手人,业务员,送货地址,开票情况,单据备注";
        // clang-format off
        QTest::newRow("0.000 and 0") << "0.000" << "0" << QStringList{
            head,
            "1,XS0001,2009-03-02,HT-1,FP-1,甲公司,电力电缆,YJV,3*95,,,1.500,100,米,150.38,15.38,0.00,15.38,,,,,,出货已开票,",
            "2,,,,,,电力电缆,YJV,3*95,,,2.125,10,米,21.25,4.25,0.00,4.25,,,,,,,",
            "3,,,,,,电力电缆,YJV,3*95,,,3.000,1,米,3.00,0.00,0.00,0.00,,,,,,,",
            ",,,,本单小计,,,,,,,6.625,,,175,20,,,,,,,,,",
            "5,XS0002,2009-03-31,,,\"乙,\"\"引号\"\"公司\",控制电缆,,,,,4.000,2,米,8.00,4.00,0.00,4.00,,,,,,已出货没开票,",
            ",,,,本单小计,,,,,,,4.000,,,8,4,,,,,,,,,",
            ",,,,所有合计,,,,,,,10.625,,,182.630,23.630,0.000,23.630,,,,,,,"};
        QTest::newRow("0.00 and 0.00") << "0.00" << "0.00" << QStringList{
            head,
            "1,XS0001,2009-03-02,HT-1,FP-1,甲公司,电力电缆,YJV,3*95,,,1.50,100.25,米,150.38,15.38,0.00,15.38,,,,,,出货已开票,",
            "2,,,,,,电力电缆,YJV,3*95,,,2.13,10.00,米,21.25,4.25,0.00,4.25,,,,,,,",
            "3,,,,,,电力电缆,YJV,3*95,,,3.00,1.00,米,3.00,0.00,0.00,0.00,,,,,,,",
            ",,,,本单小计,,,,,,,6.63,,,174.63,19.63,,,,,,,,,",
            "5,XS0002,2009-03-31,,,\"乙,\"\"引号\"\"公司\",控制电缆,,,,,4.00,2.00,米,8.00,4.00,0.00,4.00,,,,,,已出货没开票,",
            ",,,,本单小计,,,,,,,4.00,,,8.00,4.00,,,,,,,,,",
            ",,,,所有合计,,,,,,,10.63,,,182.63,23.63,0.00,23.63,,,,,,,"};
        // clang-format on
    }
    void recordsByHand()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QStringList, lines);
        TestDataFile file;
        addDocuments(file.db());
        setPatterns(file.db(), quantity, price);
        const QString out = file.path("records.csv");
        const CliRun r = RunTandrelCli(file.cliArgs() + QStringList{"stats", "records", "--from", "2009-03-01", "--to",
                                                                    "2009-03-31", "--out", out});
        QCOMPARE(r.code, 0);
        QCOMPARE(fileLines(out), lines);
    }

    // Texts a spreadsheet program would run are written as text; figures,
    // negative ones too, stay figures.
    void formulaLikeTextsAreWrittenAsText()
    {
        TestDataFile file;
        AddBillLine(file.db(), 1, 1, "2009-03-02", "=HYPERLINK(\"http://x\",\"甲\")", 2, 5, 6,
                    {{"fname", "@SUM(1)"}, {"fxinghao", "-2+3"}, {"funit", "米"}});
        const QString out = file.path("records.csv");
        const CliRun r = RunTandrelCli(file.cliArgs() + QStringList{"stats", "records", "--from", "2009-03-01", "--to",
                                                                    "2009-03-31", "--out", out});
        QCOMPARE(r.code, 0);
        const QStringList lines = fileLines(out);
        QVERIFY(lines.size() > 1);
        QVERIFY2(
            lines[1].startsWith("1,XS0001,2009-03-02,,,\"'=HYPERLINK(\"\"http://x\"\",\"\"甲\"\")\",'@SUM(1),'-2+3,"),
            qPrintable(lines[1]));
        QVERIFY2(lines[1].contains(",米,10.00,-2.00,"), qPrintable(lines[1]));
    }

    // The .xlsx holds what the CSV holds.
    void xlsxReadsBack()
    {
        TestDataFile file;
        addDocuments(file.db());
        const QStringList common =
            file.cliArgs() + QStringList{"stats",      "ledger-customer", "--from", "2009-03-01", "--to",
                                         "2009-03-31", "--customer",      "甲公司", "--out"};
        QCOMPARE(RunTandrelCli(common + QStringList{file.path("l.csv")}).code, 0);
        QCOMPARE(RunTandrelCli(common + QStringList{file.path("l.xlsx")}).code, 0);
        QCOMPARE(SpreadsheetSheetNames(file.path("l.xlsx")), QStringList{"甲公司(2009-03-01至2009-03-31)"});
        const QList<QStringList> sheet = ReadSpreadsheetSheet(file.path("l.xlsx"), 0);
        const QStringList csv = fileLines(file.path("l.csv"));
        QCOMPARE(sheet.size(), csv.size());
        QCOMPARE(sheet.first().join(','), csv.first());
        // Numbers read back as numbers: 1000.00 as "1000" and so on.
        QCOMPARE(sheet.at(1).at(1), QString(" 期初(截至2009-03-01)"));
        QCOMPARE(sheet.last().at(1), QString("合计"));
        QCOMPARE(csv.last(), QString(",合计,,,174.63,50.00,124.63"));
        QCOMPARE(sheet.last().at(6).toDouble(), 124.63);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("ledger without customer")
            << QStringList{"ledger-customer", "--from", "2009-03-01", "--to", "2009-03-31", "--out", "x.csv"}
            << "必须选择【客户名称】！";
        QTest::newRow("ledger with a blank contract")
            << QStringList{"ledger-contract", "--from", "2009-03-01", "--to", "2009-03-31",
                           "--customer",      " ",      "--out",      "x.csv"}
            << "必须选择【合同号】！";
        QTest::newRow("unknown view") << QStringList{"sales", "--out", "x.csv"} << "未知的统计报表";
        QTest::newRow("bad date") << QStringList{"records", "--from", "2009-3-1", "--out", "x.csv"} << "2009-3-1";
        QTest::newRow("no file") << QStringList{"records", "--from", "2009-03-01"} << "--out";
        QTest::newRow("other file type") << QStringList{"records", "--out", "x.txt"} << ".csv";
        QTest::newRow("unknown option") << QStringList{"records", "--client", "甲", "--out", "x.csv"} << "--client";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        TestDataFile file;
        for (QString &a : args)
            if (a == "x.csv")
                a = file.path("x.csv");
        const CliRun r = RunTandrelCli(file.cliArgs() + QStringList{"stats"} + args);
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(file.path("x.csv")));
    }
};

QTEST_GUILESS_MAIN(TestStatsCli)
#include "test_stats_cli.moc"
