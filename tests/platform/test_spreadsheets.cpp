// Spreadsheet files: a grid written as .xlsx and read back, and the reader on
// .xls and .xlsx files made by other programs (fixtures/make_fixtures.py).

#include "platform/GridCells.h"
#include "platform/Spreadsheet.h"
#include "platform/ZipReader.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
QString fixture(const QString &name)
{
    return qEnvironmentVariable("TANDREL_SOURCE_DIR") + QStringLiteral("/tests/platform/fixtures/") + name;
}
}  // namespace

class TestSpreadsheets : public QObject {
    Q_OBJECT

private slots:
    void gridRoundTrip()
    {
        GridCells g;
        g.setColumnCount(5);
        g.setRowCount(3);
        const QStringList headers{"ID", "单号", "数量", "备注", "金额"};
        for (int c = 1; c <= 5; ++c)
            g.setCell(c, 0, headers[c - 1]);
        g.setColumnWidth(1, 0);  // hidden: left out of the file
        g.setColumnAlignment(3, Qt::AlignRight);
        g.setColumnAlignment(5, Qt::AlignRight);
        const QList<QStringList> rows{
            {"7", "0042", "1,200.50", "1,000", "12"}, {"8", "XS0043", "abc", "", "-4.25"}, {"", "", "", "", ""}};
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 5; ++c)
                g.setCell(c, r, rows[r - 1][c - 1]);
        g.renumber();
        g.mergeCells(2, 3, 3);  // over columns 2 to 4 of the last row
        g.setCell(2, 3, QStringLiteral("本单小计"));
        g.setFooterVisible(true);
        g.setCell(2, GridCells::FooterRow, QStringLiteral("所有合计"));
        g.sumColumnsIntoFooter({5});

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
        WriteGridXlsx(g, path, QStringLiteral("报价单"));

        QCOMPARE(SpreadsheetSheetNames(path), QStringList{QStringLiteral("报价单")});
        const QList<QStringList> back = ReadSpreadsheetSheet(path, 0);
        // Header and row numbers included, the hidden column absent; numbers of
        // right-aligned columns come back as numbers ("1,200.50" reads 1200.5),
        // other cells as the text they were ("0042", "1,000").
        const QList<QStringList> expected{
            {"", "单号", "数量", "备注", "金额"}, {"1", "0042", "1200.5", "1,000", "12"},
            {"2", "XS0043", "abc", "", "-4.25"},  {"3", "本单小计", "", "", ""},
            {"", "所有合计", "", "", "7.75"},
        };
        QCOMPARE(back, expected);
    }

    // Texts a spreadsheet program would run go into the workbook as strings,
    // never as formulas: they read back as the texts they were, and the sheet
    // holds no formula element.
    void formulaLikeTextsStayText()
    {
        const QStringList texts{"=1+2", "+A1*2", "-2+3", "@SUM(A1:A9)", "=HYPERLINK(\"http://x\",\"a\")"};
        GridCells g;
        g.setColumnCount(2);
        g.setRowCount(int(texts.size()));
        g.setColumnAlignment(2, Qt::AlignRight);  // where figures become numbers
        for (int r = 1; r <= texts.size(); ++r) {
            g.setCell(1, r, texts[r - 1]);
            g.setCell(2, r, texts[r - 1]);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.xlsx"));
        WriteGridXlsx(g, path, QStringLiteral("s"));

        const QList<QStringList> back = ReadSpreadsheetSheet(path, 0);
        QCOMPARE(back.size(), texts.size() + 1);
        for (int r = 1; r <= texts.size(); ++r) {
            QCOMPARE(back[r][1], texts[r - 1]);
            QCOMPARE(back[r][2], texts[r - 1]);
        }
        ZipReader zip(path);
        const ZipEntry *sheet = zip.find(QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(sheet);
        const QByteArray xml = zip.open(*sheet, 1 << 20)->readAll();
        QVERIFY(xml.contains("<c "));
        QVERIFY(!xml.contains("<f>") && !xml.contains("<f "));
    }

    void sheetNamesExcelAccepts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("plain") << "原材料" << "原材料";
        QTest::newRow("slashes of a date") << "客户(2024/01/01至2024/01/31)" << "客户(2024_01_01至2024_01_31)";
        QTest::newRow("too long") << QString(40, QLatin1Char('x')) << QString(31, QLatin1Char('x'));
        QTest::newRow("empty") << "" << "Sheet1";
        // clang-format on
    }

    void sheetNamesExcelAccepts()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(ValidSheetName(name), expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("n.xlsx"));
        GridCells g;
        WriteGridXlsx(g, path, name);
        QCOMPARE(SpreadsheetSheetNames(path), QStringList{ValidSheetName(name)});
    }

    void readsFixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << "products.xls";
        QTest::newRow("xlsx") << "products.xlsx";
    }

    void readsFixtures()
    {
        QFETCH(QString, file);
        const QString path = fixture(file);
        QCOMPARE(SpreadsheetSheetNames(path), (QStringList{"产品", "第二页"}));
        const QList<QStringList> first{
            {"产品名称", "型号", "规格", "", "计量单位"}, {"电力电缆", "YJV", "3*4", "", "米"}, {"", "", "", "", ""},
            {"控制电缆", "KVV", "0042", "", "12.5"},      {"x", "3", "", "", "-1.25"},
        };
        QCOMPARE(ReadSpreadsheetSheet(path, 0), first);
        const QList<QStringList> second{{"备注", "", ""}, {"", "", "7"}};
        QCOMPARE(ReadSpreadsheetSheet(path, 1), second);
    }

    void unreadableFilesSayWhy()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("not.xls"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("just text");
        f.close();
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, SpreadsheetSheetNames(text));
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, SpreadsheetSheetNames(dir.filePath(QStringLiteral("missing.xlsx"))));
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, ReadSpreadsheetSheet(fixture(QStringLiteral("products.xls")), 5));
        try {
            SpreadsheetSheetNames(text);
        } catch (const SpreadsheetError &e) {
            QVERIFY(e.message().contains(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheets)
#include "test_spreadsheets.moc"
