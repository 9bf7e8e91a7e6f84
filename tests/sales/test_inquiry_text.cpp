// How an inquiry's spelling of a cable becomes its matching key, and how its
// quantity is read and brought into the product's unit.
#include "sales/InquiryText.h"

#include <QTest>

class TestInquiryText : public QObject {
    Q_OBJECT
private slots:
    void modelKeys_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("key");
        // clang-format off
        QTest::newRow("letter case")            << "yjv22"     << "YJV22";
        QTest::newRow("prefix kept, dash gone") << "ZR-YJV"    << "ZRYJV";
        QTest::newRow("prefix with a blank")    << "ZR YJV"    << "ZRYJV";
        QTest::newRow("long prefix")            << "WDZN-YJY"  << "WDZNYJY";
        QTest::newRow("full-width")             << "ＺＣ－ＹＪＶ" << "ZCYJV";
        QTest::newRow("ideographic space")      << "NH　YJV"    << "NHYJV";
        // clang-format on
    }
    void modelKeys()
    {
        QFETCH(QString, model);
        QFETCH(QString, key);
        QCOMPARE(ModelKey(model), key);
    }

    void specificationKeys_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("key");
        // clang-format off
        QTest::newRow("times sign")          << "3×95+1×50"      << "3*95+1*50";
        QTest::newRow("letter x either case") << "3x95+1X50"     << "3*95+1*50";
        QTest::newRow("full-width star")     << "3＊95＋1＊50"     << "3*95+1*50";
        QTest::newRow("blanks inside")       << " 3 * 95 + 1 * 50 " << "3*95+1*50";
        QTest::newRow("mm² dropped")         << "2.5mm²"          << "2.5";
        QTest::newRow("MM2 dropped")         << "4*1.5MM2"        << "4*1.5";
        QTest::newRow("平方 dropped")         << "16平方"           << "16";
        QTest::newRow("each core's area")    << "3×95mm²+1×50mm²" << "3*95+1*50";
        QTest::newRow("trailing zeros")      << "2.50"            << "2.5";
        QTest::newRow("whole number .0")     << "3*1.0"           << "3*1";
        QTest::newRow("fraction kept")       << "2*0.75"          << "2*0.75";
        QTest::newRow("x not between numbers") << "X95"           << "X95";
        QTest::newRow("one core")            << "1×2.5"           << "2.5";
        QTest::newRow("one core of several") << "1×50+3×95"       << "1*50+3*95";
        QTest::newRow("dash left at the end") << "3*95+1*50-"     << "3*95+1*50";
        // clang-format on
    }
    void specificationKeys()
    {
        QFETCH(QString, spec);
        QFETCH(QString, key);
        QCOMPARE(SpecKey(spec), key);
    }

    void voltageParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("voltage");
        QTest::addColumn<QString>("modelKey");  // of what is left
        // clang-format off
        QTest::newRow("after a dash")          << "YJV-0.6/1kV"   << "0.6/1KV"  << "YJV";
        QTest::newRow("after a blank, KV")     << "YJV 0.6/1KV"   << "0.6/1KV"  << "YJV";
        QTest::newRow("volts")                 << "BV-450/750V"   << "450/750V" << "BV";
        QTest::newRow("no unit, kilovolts")    << "YJV22-8.7/15"  << "8.7/15KV" << "YJV22";
        QTest::newRow("no unit, volts")        << "BV-450/750"    << "450/750V" << "BV";
        QTest::newRow("one figure")            << "VV 1kV"        << "1KV"      << "VV";
        QTest::newRow("full-width")            << "ＹＪＶ－０.６/１ＫＶ" << "0.6/1KV" << "YJV";
        QTest::newRow("none in a model")       << "YJV22"         << ""         << "YJV22";
        QTest::newRow("none in prefix model")  << "ZR-KVV"        << ""         << "ZRKVV";
        // clang-format on
    }
    void voltageParts()
    {
        QFETCH(QString, text);
        QFETCH(QString, voltage);
        QFETCH(QString, modelKey);
        const VoltageSplit s = SplitVoltage(text);
        QCOMPARE(s.voltage, voltage);
        QCOMPARE(ModelKey(s.rest), modelKey);
    }

    void aSpecificationKeepsItsFigures()
    {
        // Neither a core count nor an area may be taken for a voltage.
        for (const QString spec : {"3*95+1*50", "2.5", "4*1.5", "3×240+1×120"}) {
            const VoltageSplit s = SplitVoltage(spec);
            QVERIFY2(s.voltage.isEmpty(), qPrintable(spec));
            QCOMPARE(SpecKey(s.rest), SpecKey(spec));
        }
    }

    void ratedVolts()
    {
        QCOMPARE(RatedVolts("0.6/1KV"), std::optional<double>(1000));
        QCOMPARE(RatedVolts("450/750V"), std::optional<double>(750));
        QCOMPARE(RatedVolts("8.7/15KV"), std::optional<double>(15000));
        QCOMPARE(RatedVolts("10KV"), std::optional<double>(10000));
        QCOMPARE(RatedVolts("YJV"), std::nullopt);
    }

    void quantities_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unitBeside");
        QTest::addColumn<QString>("productUnit");
        QTest::addColumn<QString>("number");  // as read, "" when none
        QTest::addColumn<QString>("unit");    // as read
        QTest::addColumn<QString>("inUnit");  // in the product's unit, "-" when the units do not meet
        // clang-format off
        QTest::newRow("metres in Chinese")   << "500米"   << ""   << "米" << "500"  << "米" << "500";
        QTest::newRow("metres, m")           << "500m"    << ""   << "米" << "500"  << "m"  << "500";
        QTest::newRow("bare number")         << "500"     << ""   << "米" << "500"  << ""   << "500";
        QTest::newRow("kilometres")          << "1.2km"   << ""   << "米" << "1.2"  << "km" << "1200";
        QTest::newRow("KM, full-width")      << "１.２ＫＭ" << ""   << "米" << "1.2"  << "KM" << "1200";
        QTest::newRow("千米")                 << "2千米"   << ""   << "米" << "2"    << "千米" << "2000";
        QTest::newRow("unit in its column")  << "1.2"     << "km" << "米" << "1.2"  << "km" << "1200";
        QTest::newRow("typed unit wins")     << "300米"   << "km" << "米" << "300"  << "米" << "300";
        QTest::newRow("thousands separator") << "1,200 M" << ""   << "米" << "1200" << "M"  << "1200";
        QTest::newRow("coils for metres")    << "20卷"    << ""   << "米" << "20"   << "卷" << "-";
        QTest::newRow("coils for coils")     << "20卷"    << ""   << "卷" << "20"   << "卷" << "20";
        QTest::newRow("metres for coils")    << "500米"   << ""   << "卷" << "500"  << "米" << "-";
        QTest::newRow("no number")           << "若干"    << ""   << "米" << ""     << ""   << "-";
        // clang-format on
    }
    void quantities()
    {
        QFETCH(QString, typed);
        QFETCH(QString, unitBeside);
        QFETCH(QString, productUnit);
        QFETCH(QString, number);
        QFETCH(QString, unit);
        QFETCH(QString, inUnit);
        const TypedQuantity q = ParseQuantity(typed, unitBeside);
        QCOMPARE(q.number ? PlainNumber(*q.number) : QString(), number);
        QCOMPARE(q.unit, unit);
        QCOMPARE(q.text, typed);
        const std::optional<double> n = QuantityInUnit(q, productUnit);
        QCOMPARE(n ? PlainNumber(*n) : QString("-"), inUnit);
    }

    void plainNumbers()
    {
        QCOMPARE(PlainNumber(1.2 * 1000), QString("1200"));
        QCOMPARE(PlainNumber(0.1 + 0.2), QString("0.3"));
        QCOMPARE(PlainNumber(12.5), QString("12.5"));
        QCOMPARE(PlainNumber(-0.0), QString("0"));
    }
};

QTEST_GUILESS_MAIN(TestInquiryText)
#include "test_inquiry_text.moc"
