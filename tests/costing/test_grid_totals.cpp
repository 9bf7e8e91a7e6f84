#include "costing/GridTotals.h"
#include "platform/GridCells.h"

#include <QTest>

namespace {
// Rows of "quantity|cost|price" in columns 1 to 3.
void fill(GridCells &grid, const QStringList &rows)
{
    grid.setColumnCount(3);
    grid.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows.at(r).split('|');
        for (int c = 0; c < cells.size(); ++c)
            grid.setCell(c + 1, r + 1, cells.at(c));
    }
}
}  // namespace

class TestGridTotals : public QObject {
    Q_OBJECT
private slots:
    void sum_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("sum");
        QTest::newRow("plain") << QStringList{"1.5", "2.25", "3"} << "6.75";
        QTest::newRow("blank and padded cells") << QStringList{" 1 ", "", "  "} << "1.00";
        QTest::newRow("rounds half away") << QStringList{"0.125"} << "0.13";
        QTest::newRow("negative lines") << QStringList{"-10", "2.5"} << "-7.50";
        QTest::newRow("a text gives zero") << QStringList{"5", "abc"} << "0.00";
        QTest::newRow("one empty row") << QStringList{""} << "0.00";
    }
    void sum()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, sum);
        GridCells grid;
        fill(grid, cells);
        QCOMPARE(SumGridColumn(grid, 1), sum);
    }

    void footerIsNotCounted()
    {
        GridCells grid;
        fill(grid, {"2", "3"});
        grid.setFooterVisible(true);
        grid.setCell(1, GridCells::FooterRow, "5");
        QCOMPARE(SumGridColumn(grid, 1), QString("5.00"));
    }

    void margin_data()
    {
        QTest::addColumn<QStringList>("rows");  // quantity|cost|price
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("costAndPrice");  // only lines with both a cost and a price
        // (10×12 + 5×20 − 10×10 − 5×15) / (10×12 + 5×20) = 45 / 220
        QTest::newRow("two lines") << QStringList{"10|10|12", "5|15|20"} << "20.45%"
                                   << "20.45%";
        // The second line has no cost: its price still counts, unless both are needed (20 / 120).
        QTest::newRow("line without cost") << QStringList{"10|10|12", "5||20"} << "54.55%"
                                           << "16.67%";
        // A cost without a price: counted as cost, or left out (20 / 120).
        QTest::newRow("line without price") << QStringList{"10|10|12", "5|15|"} << "-45.83%"
                                            << "16.67%";
        QTest::newRow("line without quantity") << QStringList{"10|10|12", "|1|99"} << "16.67%"
                                               << "16.67%";
        QTest::newRow("no prices") << QStringList{"10|10|", "5|15|"} << "0.00%"
                                   << "—";
        QTest::newRow("no costs") << QStringList{"10||12"} << "100.00%"
                                  << "—";
        QTest::newRow("both only without quantity") << QStringList{"|10|12"} << "0.00%"
                                                    << "—";
        QTest::newRow("loss") << QStringList{"1|12|10"} << "-20.00%"
                              << "-20.00%";
        QTest::newRow("a text gives zero") << QStringList{"10|10|12", "5|x|20"} << "0.00%"
                                           << "—";
    }
    void margin()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, margin);
        QFETCH(QString, costAndPrice);
        GridCells grid;
        fill(grid, rows);
        QCOMPARE(GrossMarginPercent(grid, 1, 2, 3), margin);
        QCOMPARE(GrossMarginPercent(grid, 1, 2, 3, MarginRows::CostAndPrice), costAndPrice);
    }
};

QTEST_GUILESS_MAIN(TestGridTotals)
#include "test_grid_totals.moc"
