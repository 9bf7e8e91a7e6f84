#include "SalesFixture.h"
#include "sales/QuoteLineRules.h"
#include "support/TestDataFile.h"

#include <QTest>

namespace {
// The number cells of a line as "Q|S|C|CM|P|QM|A|R": quantity, structural
// cost, personal cost, cost margin, price, quote margin, amount, profit.
const int kNumberCols[] = {DocCol::Qty,     QuoteCol::StructuralCost, QuoteCol::PersonalCost, QuoteCol::CostMargin,
                           QuoteCol::Price, QuoteCol::QuoteMargin,    QuoteCol::Amount,       QuoteCol::Profit};

LineCells numbers(const QString &cells)
{
    LineCells line(QuoteCol::Count);
    line.set(DocCol::Model, "YJV");
    line.set(DocCol::Unit, "米");
    const QStringList texts = cells.split('|');
    for (int i = 0; i < 8; ++i)
        line.set(kNumberCols[i], texts.value(i));
    return line;
}

QString numbersOf(const LineCells &line)
{
    QStringList texts;
    for (int col : kNumberCols)
        texts << line.at(col);
    return texts.join('|');
}

TSysParas patterns()
{
    TSysParas p;
    p.QtyFormat = "0";  // shows that amounts use the quantity as typed
    p.PriceFormat = "0.00";
    p.DefaultUnit = "米";
    return p;
}
}  // namespace

class TestQuoteLineRules : public QObject {
    Q_OBJECT
private slots:
    void numberCells_data()
    {
        QTest::addColumn<QString>("before");  // Q|S|C|CM|P|QM|A|R
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("endedEarly");

        const int Q = DocCol::Qty, C = QuoteCol::PersonalCost, CM = QuoteCol::CostMargin, P = QuoteCol::Price,
                  QM = QuoteCol::QuoteMargin;
        // clang-format off
        // Quantity 3, price 120, personal cost 100, structural cost 80.
        QTest::newRow("cost: worked line") << "3|80||||||" << C << "100" << "3|80|100|20.00||||" << false;
        QTest::newRow("cost: worked line with price")
            << "3|80|||120.00||360.00|" << C << "100" << "3|80|100|20.00|120.00|16.67|360.00|60.00" << false;
        QTest::newRow("cost keeps its typed form") << "|||||||" << C << " 99.5 " << "||99.5|||||" << false;
        QTest::newRow("cost without structural cost or quantity")
            << "||||120.00|||" << C << "90" << "||90||120.00|25.00||" << false;
        QTest::newRow("cost 0 clears both margins, profit stays")
            << "3|80|100|20.00|120.00|16.67|360.00|60.00" << C << "0" << "3|80|||120.00||360.00|60.00" << true;
        QTest::newRow("blank cost counts as 0") << "3|80|100|20.00|120.00|16.67|360.00|60.00" << C << ""
                                                << "3|80|||120.00||360.00|60.00" << true;
        QTest::newRow("cost against a price of 0.00 leaves the margin empty")
            << "||||0.00|||" << C << "10" << "||10||0.00|||" << false;

        QTest::newRow("cost margin 25% on 75") << "|75||||||" << CM << "25%" << "|75|100.00|25.00||||" << false;
        QTest::newRow("cost margin without %") << "|75||||||" << CM << "25" << "|75|100.00|25.00||||" << false;
        QTest::newRow("cost margin with price and quantity")
            << "3|75|||120.00|||" << CM << "25" << "3|75|100.00|25.00|120.00|16.67||60.00" << false;
        QTest::newRow("blank cost margin: cost equals structural cost")
            << "|80|100|20.00||||" << CM << "" << "|80|80.00|0.00||||" << false;
        QTest::newRow("negative cost margin") << "|80||||||" << CM << "-25" << "|80|64.00|-25.00||||" << false;
        QTest::newRow("cost margin without structural cost empties the cost")
            << "3||100||120.00|16.67||60.00" << CM << "10" << "3|||10.00|120.00|||" << false;
        QTest::newRow("cost margin 100 refused") << "3|80|100|20.00|120.00|16.67|360.00|60.00" << CM << "100"
                                                 << "3|80|100||120.00|16.67|360.00|60.00" << true;
        QTest::newRow("cost margin 150% refused") << "|80|100|20.00||||" << CM << "150%" << "|80|100|||||" << true;

        QTest::newRow("price: worked line") << "3|80|100|20.00||||" << P << "120"
                                            << "3|80|100|20.00|120.00|16.67|360.00|60.00" << false;
        QTest::newRow("price rounds half away from zero") << "|||||||" << P << "2.675" << "||||2.68|||" << false;
        QTest::newRow("price amount uses the rounded price") << "2|||||||" << P << "2.675" << "2||||2.68||5.36|"
                                                             << false;
        QTest::newRow("price without cost") << "3|||||||" << P << "10" << "3||||10.00||30.00|" << false;
        QTest::newRow("clearing the price keeps the profit")
            << "3|80|100|20.00|120.00|16.67|360.00|60.00" << P << "" << "3|80|100|20.00||||60.00" << true;
        QTest::newRow("price 0 is a cleared price") << "3||100||120.00|16.67|360.00|60.00" << P << "0.000"
                                                    << "3||100|||||60.00" << true;
        QTest::newRow("a price that rounds to 0 leaves the margin empty")
            << "3||100|||||" << P << "0.001" << "3||100||0.00||0.00|-300.00" << false;

        QTest::newRow("quote margin 20% on cost 100") << "3||100|||||" << QM << "20%"
                                                       << "3||100||125.00|20.00|375.00|75.00" << false;
        QTest::newRow("quote margin without cost empties price and amount")
            << "3||||120.00|16.67|360.00|60.00" << QM << "10" << "3|||||10.00||" << false;
        QTest::newRow("quote margin without quantity") << "||100|||||" << QM << "50" << "||100||200.00|50.00||"
                                                       << false;
        QTest::newRow("quote margin 100 refused") << "3||100||120.00|16.67|360.00|60.00" << QM << "100"
                                                  << "3||100||120.00||360.00|60.00" << true;

        QTest::newRow("quantity: worked line") << "|80|100|20.00|120.00|16.67||" << Q << "3"
                                               << "3|80|100|20.00|120.00|16.67|360.00|60.00" << false;
        QTest::newRow("quantity as typed, shown with its pattern")
            << "||||10.00|||" << Q << "2.4" << "2||||10.00||24.00|" << false;
        QTest::newRow("quantity without price: amount 0, profit stays")
            << "||100|||||7" << Q << "5" << "5||100||||0.00|7" << false;
        QTest::newRow("quantity without cost empties the profit") << "||||10.00|||9" << Q << "5"
                                                                  << "5||||10.00||50.00|" << false;
        QTest::newRow("clearing the quantity") << "3||100||120.00||360.00|60.00" << Q << ""
                                               << "||100||120.00|||0.00" << false;
        // clang-format on
    }
    void numberCells()
    {
        QFETCH(QString, before);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, endedEarly);
        QCOMPARE(before.count('|'), 7);
        QCOMPARE(after.count('|'), 7);
        const CellEdit edit = ComputeQuoteCell(numbers(before), col, typed, patterns());
        QVERIFY(!edit.refused);
        QCOMPARE(numbersOf(edit.line), after);
        QCOMPARE(edit.endedEarly, endedEarly);
        // Only number cells change.
        QCOMPARE(edit.line.at(DocCol::Model), QString("YJV"));
        QCOMPARE(edit.line.at(DocCol::Unit), QString("米"));
    }

    void textThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::newRow("quantity") << DocCol::Qty << "abc";
        QTest::newRow("quantity, a lone minus") << DocCol::Qty << "-";
        QTest::newRow("personal cost") << QuoteCol::PersonalCost << "1.2.3";
        QTest::newRow("cost margin, a lone %") << QuoteCol::CostMargin << "%";
        QTest::newRow("price, a lone point") << QuoteCol::Price << ".";
        QTest::newRow("quote margin") << QuoteCol::QuoteMargin << "x%";
    }
    void textThatIsNoNumberIsRefused()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        const LineCells line = numbers("3|80|100|20.00|120.00|16.67|360.00|60.00");
        const CellEdit edit = ComputeQuoteCell(line, col, typed, patterns());
        QVERIFY(edit.refused);
        QCOMPARE(edit.line, line);
    }

    // A number beyond its bound, typed or worked out from what was typed, is
    // refused with a message naming it; the line stays as it was. At the
    // bound itself the edit goes through.
    void beyondItsBoundIsRefused_data()
    {
        QTest::addColumn<QString>("before");  // Q|S|C|CM|P|QM|A|R
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: accepted

        const int Q = DocCol::Qty, C = QuoteCol::PersonalCost, P = QuoteCol::Price, QM = QuoteCol::QuoteMargin;
        const QString quantity = "【数量】超出范围：不能超过 999,999,999。";
        const QString price = "【单价】超出范围：不能超过 999,999,999。";
        const QString amount = "【金额】超出范围：不能超过 999,999,999,999.99。";
        // clang-format off
        QTest::newRow("quantity at its bound") << "|||||||" << Q << "999999999" << "";
        QTest::newRow("quantity beyond") << "|||||||" << Q << "1000000000" << quantity;
        QTest::newRow("negative quantity beyond") << "|||||||" << Q << "-1e12" << quantity;
        QTest::newRow("price beyond") << "|||||||" << P << "1e20" << price;
        QTest::newRow("personal cost beyond") << "|||||||" << C << "5000000000" << "【个人成本】超出范围：不能超过 999,999,999。";
        QTest::newRow("amount near its bound") << "1000|||||||" << P << "999999999" << "";
        QTest::newRow("amount of quantity and price beyond") << "2000|||||||" << P << "999999999" << amount;
        QTest::newRow("quantity that takes the amount beyond") << "||||500000000.00|||" << Q << "3000" << amount;
        QTest::newRow("margin that takes the price beyond") << "1||100|||||" << QM << "99.99999999" << price;
        // clang-format on
    }
    void beyondItsBoundIsRefused()
    {
        QFETCH(QString, before);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        const LineCells line = numbers(before);
        const CellEdit edit = ComputeQuoteCell(line, col, typed, patterns());
        QCOMPARE(edit.refusal, refusal);
        QCOMPARE(edit.refused, !refusal.isEmpty());
        if (edit.refused)
            QCOMPARE(edit.line, line);
        else
            QVERIFY(edit.line != line);
    }

    void modelOrSpecificationSetsTheDefaultUnit_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unitAfter");
        QTest::newRow("model, no unit") << DocCol::Model << ""
                                        << "YJV"
                                        << "米";
        QTest::newRow("specification, no unit") << DocCol::Spec << ""
                                                << "3*95"
                                                << "米";
        QTest::newRow("a unit stays") << DocCol::Model << "盘"
                                      << "YJV"
                                      << "盘";
        QTest::newRow("a blank model sets nothing") << DocCol::Model << ""
                                                    << "  "
                                                    << "";
        QTest::newRow("other columns set nothing") << DocCol::Name << ""
                                                   << "电力电缆"
                                                   << "";
    }
    void modelOrSpecificationSetsTheDefaultUnit()
    {
        QFETCH(int, col);
        QFETCH(QString, unit);
        QFETCH(QString, typed);
        QFETCH(QString, unitAfter);
        LineCells line(QuoteCol::Count);
        line.set(DocCol::Unit, unit);
        const CellEdit edit = ComputeQuoteCell(line, col, typed, patterns());
        QCOMPARE(edit.line.at(DocCol::Unit), unitAfter);
        QCOMPARE(edit.line.at(col), typed);  // texts are kept as typed
        QVERIFY(!edit.refused && !edit.endedEarly);
    }

    void modelAndSpecificationBringTheCost_data()
    {
        QTest::addColumn<QString>("autoCost");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("structuralCost");
        QTest::addColumn<QString>("materialText");
        QTest::addColumn<QString>("personalCost");
        QTest::newRow("product with quota") << "0"
                                            << "甲公司"
                                            << "YJV"
                                            << "54.56"
                                            << "铜:60.5,PVC:9.8"
                                            << "70";
        QTest::newRow("letter case and blanks") << "0"
                                                << ""
                                                << " yjv "
                                                << "54.56"
                                                << "铜:60.5,PVC:9.8"
                                                << "70";
        QTest::newRow("no such product") << "0"
                                         << ""
                                         << "VV"
                                         << ""
                                         << ""
                                         << "70";
        QTest::newRow("last personal cost of the customer") << "1"
                                                            << "甲公司"
                                                            << "YJV"
                                                            << "54.56"
                                                            << "铜:60.5,PVC:9.8"
                                                            << "61.5";
        QTest::newRow("another customer has none") << "1"
                                                   << "丙公司"
                                                   << "YJV"
                                                   << "54.56"
                                                   << "铜:60.5,PVC:9.8"
                                                   << "";
        QTest::newRow("blank customer") << "1"
                                        << " "
                                        << "YJV"
                                        << "54.56"
                                        << "铜:60.5,PVC:9.8"
                                        << "";
    }
    void modelAndSpecificationBringTheCost()
    {
        QFETCH(QString, autoCost);
        QFETCH(QString, customer);
        QFETCH(QString, model);
        QFETCH(QString, structuralCost);
        QFETCH(QString, materialText);
        QFETCH(QString, personalCost);
        TestDataFile f;
        SalesFixture::AddCables(f.db());
        SalesFixture::AddStoredQuoteLine(f.db(), {1, 1, "BJ0001", "2026-01-05", "甲公司", "YJV", "3*95", 1, 80, 58});
        SalesFixture::AddStoredQuoteLine(f.db(), {2, 1, "BJ0002", "2026-02-05", "甲公司", "YJV", "3*95", 1, 80, 61.5});
        SalesFixture::AddStoredQuoteLine(f.db(), {3, 1, "BJ0003", "2026-03-05", "乙公司", "YJV", "3*95", 1, 80, 66});
        TSysParas paras = SysParas;
        paras.QuoteAutoPersonalCost = autoCost;
        paras.WasteInCost = "0";

        LineCells line(QuoteCol::Count);
        line.set(DocCol::Spec, "3*95");
        line.set(QuoteCol::PersonalCost, "70");
        const CellEdit edit = EditQuoteCell(f.db(), line, DocCol::Model, model, customer, paras);
        QCOMPARE(edit.line.at(QuoteCol::StructuralCost), structuralCost);
        QCOMPARE(edit.line.at(QuoteCol::MaterialPrice), materialText);
        QCOMPARE(edit.line.at(QuoteCol::PersonalCost), personalCost);
        QCOMPARE(edit.line.at(DocCol::Unit), paras.DefaultUnit);
    }

    void aLineWithoutSpecificationGetsNoCost()
    {
        TestDataFile f;
        SalesFixture::AddCables(f.db());
        LineCells line(QuoteCol::Count);
        line.set(QuoteCol::StructuralCost, "50");
        const CellEdit edit = EditQuoteCell(f.db(), line, DocCol::Model, "YJV", "", SysParas);
        QCOMPARE(edit.line.at(QuoteCol::StructuralCost), QString("50"));
        QCOMPARE(edit.line.at(QuoteCol::MaterialPrice), QString());
    }

    void recalculate_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("before");  // Q|S|C|CM|P|QM|A|R
        QTest::addColumn<QString>("after");
        // clang-format off
        // 54.56 with the prices of today; cost, price and amount stay.
        QTest::newRow("full line") << "YJV" << "10|50.00|60|16.67|80.00|25.00|800.00|200.00"
                                   << "10|54.56|60|9.07|80.00|25.00|800.00|200.00";
        QTest::newRow("no personal cost") << "YJV" << "10|50.00||1|80.00|2|800.00|3"
                                          << "10|54.56|||80.00||800.00|";
        QTest::newRow("no price") << "YJV" << "10|50.00|60|16.67||25.00||200.00" << "10|54.56|60|9.07||||";
        QTest::newRow("no quantity") << "YJV" << "|50.00|60|16.67|80.00|25.00||200.00"
                                     << "|54.56|60|9.07|80.00|25.00||";
        QTest::newRow("no product any more") << "VV" << "10|50.00|60|16.67|80.00|25.00|800.00|200.00"
                                             << "10||60||80.00|25.00|800.00|200.00";
        QTest::newRow("no model: untouched") << "" << "10|50.00|60|16.67|80.00|25.00|800.00|200.00"
                                             << "10|50.00|60|16.67|80.00|25.00|800.00|200.00";
        // clang-format on
    }
    void recalculate()
    {
        QFETCH(QString, model);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(before.count('|'), 7);
        QCOMPARE(after.count('|'), 7);
        TestDataFile f;
        SalesFixture::AddCables(f.db());
        TSysParas paras = SysParas;
        paras.WasteInCost = "0";
        LineCells line = numbers(before);
        line.set(DocCol::Model, model);
        line.set(DocCol::Spec, "3*95");
        RecalculateQuoteLine(f.db(), line, paras);
        QCOMPARE(numbersOf(line), after);
        QCOMPARE(line.at(QuoteCol::MaterialPrice), QString(model == "YJV" ? "铜:60.5,PVC:9.8" : ""));
    }
};

QTEST_GUILESS_MAIN(TestQuoteLineRules)
#include "test_quote_line_rules.moc"
