#include "SalesFixture.h"
#include "core/SysParameters.h"
#include "platform/GridCells.h"
#include "sales/BillLineRules.h"
#include "sales/DocumentLists.h"
#include "sales/DocumentTotals.h"
#include "sales/PickedProduct.h"
#include "sales/QuoteLineRules.h"
#include "support/TestDataFile.h"

#include <QTest>
#include <tuple>

namespace {
// A quote grid whose rows hold "model/spec" (either may be empty).
void fill(GridCells &grid, const QStringList &rows)
{
    grid.setColumnCount(QuoteCol::Count);
    grid.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList ms = rows.at(r).split('/');
        grid.setCell(DocCol::Model, r + 1, ms.value(0));
        grid.setCell(DocCol::Spec, r + 1, ms.value(1));
    }
    grid.renumber();
}
}  // namespace

class TestDocumentLines : public QObject {
    Q_OBJECT
private slots:
    void nextFreeLine_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("rowCount");
        QTest::newRow("two empty lines") << QStringList{"/", "/"} << 1 << 2;
        QTest::newRow("after the last filled line") << QStringList{"YJV/3*95", "/", "/"} << 2 << 3;
        QTest::newRow("a gap stays a gap") << QStringList{"YJV/3*95", "/", "/4*25", "/"} << 4 << 4;
        QTest::newRow("a specification alone fills") << QStringList{"/", "/4*25"} << 3 << 3;
        QTest::newRow("blanks do not fill") << QStringList{" / ", "/"} << 1 << 2;
        QTest::newRow("full grid grows") << QStringList{"YJV/3*95", "VV/"} << 3 << 3;
        QTest::newRow("no rows") << QStringList{} << 1 << 1;
    }
    void nextFreeLine()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, line);
        QFETCH(int, rowCount);
        GridCells grid;
        fill(grid, rows);
        QCOMPARE(NextFreeLine(grid), line);
        QCOMPARE(grid.rowCount(), rowCount);
        QCOMPARE(grid.cell(0, rowCount), QString::number(rowCount));
    }

    void pickingThreeProductsFillsThreeLines()
    {
        TestDataFile f;
        SalesFixture::AddCables(f.db());
        SalesFixture::AddProduct(f.db(), 3, "控制电缆", "KVV", "4*1.5", "盘", QVariant());
        GridCells grid;
        fill(grid, {"/", "/"});
        QCOMPARE(PlacePickedProduct(f.db(), grid, 1), 1);
        QCOMPARE(PlacePickedProduct(f.db(), grid, 2), 2);
        QCOMPARE(PlacePickedProduct(f.db(), grid, 3), 3);
        QCOMPARE(PlacePickedProduct(f.db(), grid, 99), 0);
        QCOMPARE(grid.rowCount(), 3);
        const QStringList first = {grid.cell(3, 1), grid.cell(4, 1),  grid.cell(5, 1),
                                   grid.cell(6, 1), grid.cell(10, 1), grid.cell(11, 1)};
        QCOMPARE(first, QStringList({"DL1", "电力电缆", "YJV", "3*95", "米", "50"}));
        QCOMPARE(grid.cell(11, 2), QString("12.5"));
        QCOMPARE(grid.cell(10, 3), QString("盘"));
        QCOMPARE(grid.cell(11, 3), QString());  // no factory price
    }

    void totals()
    {
        GridCells grid;
        grid.setColumnCount(QuoteCol::Count);
        grid.setRowCount(3);
        const char *rows[][4] = {{"3", "100", "120.00", "60.00"}, {"2.5", "", "10", ""}, {"", "", "", ""}};
        for (int r = 0; r < 3; ++r) {
            grid.setCell(DocCol::Qty, r + 1, rows[r][0]);
            grid.setCell(QuoteCol::PersonalCost, r + 1, rows[r][1]);
            grid.setCell(QuoteCol::Price, r + 1, rows[r][2]);
            grid.setCell(QuoteCol::Profit, r + 1, rows[r][3]);
            if (!QString(rows[r][2]).isEmpty())
                grid.setCell(QuoteCol::Amount, r + 1,
                             Fmt2(QString(rows[r][0]).toDouble() * QString(rows[r][2]).toDouble()));
        }
        const DocumentTotals t = SumDocumentLines(
            grid, {DocCol::Qty, QuoteCol::Amount, QuoteCol::Profit, QuoteCol::PersonalCost, QuoteCol::Price});
        QCOMPARE(t.quantity, QString("5.50"));
        QCOMPARE(t.amount, QString("385.00"));
        QCOMPARE(t.profit, QString("60.00"));
        // (360 − 300) / 360: the line without a personal cost counts for nothing.
        QCOMPARE(t.margin, QString("16.67%"));
        QCOMPARE(t.capitals, QString("叁佰捌拾伍元整"));

        const DocumentTotals bill = SumDocumentLines(grid, {DocCol::Qty, QuoteCol::Amount});
        QCOMPARE(bill.profit, QString());
        QCOMPARE(bill.margin, QString());
    }

    // A model and specification typed by hand: the line as picking fills it.
    void typedModelAndSpecFillTheLine_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("unitBefore");
        QTest::addColumn<QStringList>("expected");  // code, name, unit after
        QTest::newRow("found") << "YJV"
                               << "3*95"
                               << "" << QStringList{"DL1", "电力电缆", "米"};
        QTest::newRow("any letter case, blanks around") << " yjv "
                                                        << "3*95 "
                                                        << "" << QStringList{"DL1", "电力电缆", "米"};
        QTest::newRow("catalogue without unit keeps the line's") << "YJV"
                                                                 << "4*25"
                                                                 << "盘" << QStringList{"DL2", "电力电缆", "盘"};
        QTest::newRow("not in the catalogue") << "VV"
                                              << "3*95"
                                              << "" << QStringList{"", "", ""};
        QTest::newRow("model alone") << "YJV"
                                     << ""
                                     << "" << QStringList{"", "", ""};
    }
    void typedModelAndSpecFillTheLine()
    {
        QFETCH(QString, model);
        QFETCH(QString, spec);
        QFETCH(QString, unitBefore);
        QFETCH(QStringList, expected);
        TestDataFile f;
        SalesFixture::AddCables(f.db());
        LineCells line(QuoteCol::Count);
        line.set(DocCol::Model, model);
        line.set(DocCol::Spec, spec);
        line.set(DocCol::Unit, unitBefore);
        LineCells copy = line;
        QCOMPARE(FillFromCatalogue(f.db(), copy), !expected.first().isEmpty());
        QCOMPARE((QStringList{copy.at(DocCol::Code), copy.at(DocCol::Name), copy.at(DocCol::Unit)}),
                 expected.first().isEmpty() ? QStringList({"", "", unitBefore}) : expected);

        // Typing the specification last, in a quote and in a bill, does the same.
        LineCells typedLine = line;
        typedLine.set(DocCol::Spec, QString());
        TSysParas paras;
        LoadSysParas(f.db(), f.home(), paras);
        const CellEdit quote = EditQuoteCell(f.db(), typedLine, DocCol::Spec, spec, "甲", paras);
        const CellEdit bill = EditBillCell(f.db(), typedLine, DocCol::Spec, spec, paras);
        for (const CellEdit &edit : {quote, bill}) {
            QCOMPARE(edit.line.at(DocCol::Code), copy.at(DocCol::Code));
            QCOMPARE(edit.line.at(DocCol::Name), copy.at(DocCol::Name));
        }
    }

    void customerCardAndContractsFirst()
    {
        TestDataFile f;
        RunSql(f.db(), "insert into picuslink(FParentID,FName,FHide,faddress) values(1,'甲公司',0,' 杭州市文一路 ')");
        RunSql(f.db(), "insert into picuslink(FParentID,FName,FHide,faddress) values(1,'乙公司',0,'')");
        for (const auto &[id, customer, contract] : {std::tuple{1, "乙公司", "HT-1"},
                                                     {2, "甲公司", "HT-9"},
                                                     {3, "乙公司", "HT-2"},
                                                     {4, "甲公司", "HT-3"},
                                                     {5, "甲公司", ""},
                                                     {6, "乙公司", "HT-9"}}) {
            SalesFixture::AddStoredQuoteLine(
                f.db(), {id, 1, QString("BJ%1").arg(id), "2026-03-01", customer, "YJV", "3*95", 1, 1, 1});
            RunSql(f.db(), "update cqsalequote set fcontractno=? where FInterID=?", {QString(contract), id});
        }
        QCOMPARE(CustomerCardAddress(f.db(), "甲公司"), QString("杭州市文一路"));
        QCOMPARE(CustomerCardAddress(f.db(), "乙公司"), QString());
        QCOMPARE(CustomerCardAddress(f.db(), "丙公司"), QString());
        // A contract two customers share is the chosen customer's too.
        QCOMPARE(ContractNumbers(f.db(), "甲公司"), QStringList({"HT-3", "HT-9", "HT-1", "HT-2"}));
        QCOMPARE(ContractNumbers(f.db(), "乙公司"), QStringList({"HT-1", "HT-2", "HT-9", "HT-3"}));
        QCOMPARE(ContractNumbers(f.db(), ""), QStringList({"HT-1", "HT-2", "HT-3", "HT-9"}));
    }
};

QTEST_GUILESS_MAIN(TestDocumentLines)
#include "test_document_lines.moc"
