#include "core/uniFunction.h"
#include "platform/NumberFormat.h"

#include <QTest>
#include <limits>

class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // Binary 2.675 is 2.67499999...; its shortest form rounds up.
        // clang-format off
        QTest::newRow("half up on shortest form") << 2.675 << "0.00" << "2.68";
        QTest::newRow("half away from zero, negative") << -2.675 << "0.00" << "-2.68";
        QTest::newRow("below half") << 1.004 << "0.00" << "1.00";
        QTest::newRow("carry into integer") << 9.995 << "0.00" << "10.00";
        QTest::newRow("no decimals") << 2.5 << "0" << "3";
        QTest::newRow("no decimals negative") << -0.5 << "0" << "-1";
        QTest::newRow("pattern with point only") << 7.6 << "0." << "8";
        QTest::newRow("three decimals") << 1.23456 << "0.000" << "1.235";
        QTest::newRow("nine decimals") << 0.1 << "0.000000000" << "0.100000000";
        QTest::newRow("grouping") << 1234.5 << "0,.00" << "1,234.50";
        QTest::newRow("grouping millions") << -1234567.891 << "0,.000" << "-1,234,567.891";
        QTest::newRow("grouping small") << 12.0 << "0,.00" << "12.00";
        QTest::newRow("negative rounding to zero") << -0.004 << "0.00" << "0.00";
        QTest::newRow("literal suffix") << 12.345 << "0.00%" << "12.35%";
        QTest::newRow("optional decimals") << 1.5 << "0.##" << "1.5";
        QTest::newRow("hash of zero") << 0.0 << "#" << "";
        QTest::newRow("large") << 9999999999999.99 << "0.00" << "9999999999999.99";
        QTest::newRow("empty pattern is general") << 0.1 << "" << "0.1";
        // clang-format on
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(FormatNumber(value, pattern), text);
    }

    void general_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("sum error hidden") << 0.1 + 0.2 << "0.3";
        QTest::newRow("integer") << 1234.0 << "1234";
        QTest::newRow("fraction") << -1234.5 << "-1234.5";
        QTest::newRow("fifteen digits") << 123456789.123456789 << "123456789.123457";
        QTest::newRow("total of fourteen digits keeps its cents")
            << 10000000000000.0 + 9999999999999.98 << "19999999999999.98";
        QTest::newRow("large total less two cents") << 10000000000000.0 - 0.02 << "9999999999999.98";
        QTest::newRow("never an exponent") << 1e15 << "1000000000000000";
        QTest::newRow("tiny") << 1e-20 << "0";
    }
    void general()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(GeneralNumber(value), text);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << " 12.5 " << true << 12.5;
        QTest::newRow("pattern parses as zero") << "0.00" << true << 0.0;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("text") << "abc" << false << 0.0;
        QTest::newRow("grouped is not a number") << "1,234" << false << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        bool good = !ok;
        QCOMPARE(ParseNumber(text, &good), value);
        QCOMPARE(good, ok);
    }

    void capitals_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.01") << 0.01 << "壹分";
        QTest::newRow("0.10") << 0.10 << "壹角整";
        QTest::newRow("1.00") << 1.00 << "壹元整";
        QTest::newRow("10.05") << 10.05 << "壹拾元零伍分";
        QTest::newRow("20.30") << 20.30 << "贰拾元零叁角整";
        QTest::newRow("101.00") << 101.00 << "壹佰零壹元整";
        QTest::newRow("1010.00") << 1010.00 << "壹仟零壹拾元整";
        QTest::newRow("10000.00") << 10000.00 << "壹万元整";
        QTest::newRow("100010.00") << 100010.00 << "壹拾万零壹拾元整";
        QTest::newRow("100000000.00") << 100000000.00 << "壹亿元整";
        QTest::newRow("100010000.00") << 100010000.00 << "壹亿零壹万元整";
        QTest::newRow("1000000000.50") << 1000000000.50 << "壹拾亿元零伍角整";
        QTest::newRow("1234.56") << 1234.56 << "壹仟贰佰叁拾肆元伍角陆分";
        QTest::newRow("largest") << 9999999999999.99 << "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分";
        QTest::newRow("zero") << 0.0 << "零元";
        QTest::newRow("above the largest") << 10000000000000.0 << "";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
        QTest::newRow("negative") << -1234.56 << "负壹仟贰佰叁拾肆元伍角陆分";
        QTest::newRow("rounds to cents") << 2.675 << "贰元陆角捌分";
        QTest::newRow("rounds to nothing") << 0.004 << "零元";
        QTest::newRow("negative rounds to nothing") << -0.004 << "零元";
    }
    void capitals()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(AmountInCapitals(amount), text);
    }
};

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "test_number_format.moc"
