// The price-linking rules on the cases of published tenders and their edges:
// falls, moves within one step, exact steps and thresholds reached through
// binary fractions.
#include "costing/MetalClause.h"
#include "platform/NumberFormat.h"

#include <QTest>

namespace {
QString cents(double value) { return FormatNumber(value, QStringLiteral("0.00")); }
}  // namespace

class TestMetalClause : public QObject {
    Q_OBJECT
private slots:
    void step_data()
    {
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("adjustment");
        // 75,500 − 72,150 = 3,350: one step of 3,000; 1 × 3,000 × 168 / 1000 = 504.
        QTest::newRow("one step up") << 168.0 << 72150.0 << 75500.0 << 3000.0 << "504.00";
        // 78,200 − 72,150 = 6,050: two steps; 2 × 3,000 × 168 / 1000 = 1,008.
        QTest::newRow("two steps up") << 168.0 << 72150.0 << 78200.0 << 3000.0 << "1008.00";
        // 68,000 − 72,150 = −4,150: −1.38 steps truncate to −1, not −2.
        QTest::newRow("one step down") << 168.0 << 72150.0 << 68000.0 << 3000.0 << "-504.00";
        // −2,150 is less than a step: nothing, and not "-0.00".
        QTest::newRow("fall within a step") << 168.0 << 72150.0 << 70000.0 << 3000.0 << "0.00";
        QTest::newRow("no move") << 168.0 << 72150.0 << 72150.0 << 3000.0 << "0.00";
        // 900.9 is exactly three steps of 300.3, yet 2.99999999999998 in binary:
        // 3 × 300.3 × 168 / 1000 = 151.3512.
        QTest::newRow("exact steps in fractions") << 168.0 << 70000.0 << 70900.9 << 300.3 << "151.35";
        // 2 × 1,000 × 42.5 / 1000 = 85.
        QTest::newRow("fractional K") << 42.5 << 70000.0 << 72999.0 << 1000.0 << "85.00";
    }
    void step()
    {
        QFETCH(double, k);
        QFETCH(double, base);
        QFETCH(double, current);
        QFETCH(double, step);
        QFETCH(QString, adjustment);
        QCOMPARE(cents(StepAdjustment(k, base, current, step)), adjustment);
    }

    void formula_data()
    {
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QString>("adjustment");
        // 2,030 / 70,000 = 2.9 %: below a 3 % threshold.
        QTest::newRow("2.9% under 3%") << 168.0 << 70000.0 << 72030.0 << 3.0 << "0.00";
        // 2,100 / 70,000 = 3.0 %: applies in full, 168 × 2,100 / 1000 = 352.80.
        QTest::newRow("3.0% at 3%") << 168.0 << 70000.0 << 72100.0 << 3.0 << "352.80";
        QTest::newRow("3.0% fall at 3%") << 168.0 << 70000.0 << 67900.0 << 3.0 << "-352.80";
        QTest::newRow("2.9% fall under 3%") << 168.0 << 70000.0 << 67970.0 << 3.0 << "0.00";
        // 2,100.03 / 70,001 is exactly 3 %, yet 2.9999999999999987 in binary:
        // 168 × 2,100.03 / 1000 = 352.80504.
        QTest::newRow("3% in fractions") << 168.0 << 70001.0 << 72101.03 << 3.0 << "352.81";
        // Threshold 0 always applies: 168 × 1 / 1000 = 0.168.
        QTest::newRow("threshold 0, tiny move") << 168.0 << 70000.0 << 70001.0 << 0.0 << "0.17";
        // 1 × 5 / 1000 = 0.005 rounds half away from zero, either way.
        QTest::newRow("half cent up") << 1.0 << 1000.0 << 1005.0 << 0.0 << "0.01";
        QTest::newRow("half cent down") << 1.0 << 1000.0 << 995.0 << 0.0 << "-0.01";
    }
    void formula()
    {
        QFETCH(double, k);
        QFETCH(double, base);
        QFETCH(double, current);
        QFETCH(double, threshold);
        QFETCH(QString, adjustment);
        QCOMPARE(cents(FormulaAdjustment(k, base, current, threshold)), adjustment);
    }

    void percent_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("down");
        QTest::addColumn<QString>("adjustment");
        // 1,000 ¥/t bands at 1.2 % each way on a price of 50,000 per km.
        // +2,500 is 2 bands: 50,000 × 2 × 1.2 / 100 = 1,200.
        QTest::newRow("symmetric rise") << 50000.0 << 70000.0 << 72500.0 << 1000.0 << 1.2 << 1.2 << "1200.00";
        // −2,900 truncates to −2 bands: −1,200.
        QTest::newRow("symmetric fall") << 50000.0 << 70000.0 << 67100.0 << 1000.0 << 1.2 << 1.2 << "-1200.00";
        QTest::newRow("symmetric within a band") << 50000.0 << 70000.0 << 70999.0 << 1000.0 << 1.2 << 1.2 << "0.00";
        // 700 ¥/t bands, +0.8 % up, −0.9 % down on 20,000 per km.
        // +1,500 / 700 = 2.14 → 2 bands: 20,000 × 2 × 0.8 / 100 = 320.
        QTest::newRow("asymmetric rise") << 20000.0 << 70000.0 << 71500.0 << 700.0 << 0.8 << 0.9 << "320.00";
        // −2,000 / 700 = −2.86 → −2 bands at the down rate: −(20,000 × 2 × 0.9 / 100) = −360.
        QTest::newRow("asymmetric fall") << 20000.0 << 70000.0 << 68000.0 << 700.0 << 0.8 << 0.9 << "-360.00";
        // Exactly one band each way: 160 up, −180 down.
        QTest::newRow("asymmetric one band up") << 20000.0 << 70000.0 << 70700.0 << 700.0 << 0.8 << 0.9 << "160.00";
        QTest::newRow("asymmetric one band down") << 20000.0 << 70000.0 << 69300.0 << 700.0 << 0.8 << 0.9 << "-180.00";
        // A price per 米: 45.67 × 3 × 1.2 / 100 = 1.64412.
        QTest::newRow("price per metre") << 45.67 << 70000.0 << 73000.0 << 1000.0 << 1.2 << 1.2 << "1.64";
    }
    void percent()
    {
        QFETCH(double, price);
        QFETCH(double, base);
        QFETCH(double, current);
        QFETCH(double, step);
        QFETCH(double, up);
        QFETCH(double, down);
        QFETCH(QString, adjustment);
        QCOMPARE(cents(PercentAdjustment(price, base, current, step, up, down)), adjustment);
    }
};

QTEST_GUILESS_MAIN(TestMetalClause)
#include "test_metal_clause.moc"
