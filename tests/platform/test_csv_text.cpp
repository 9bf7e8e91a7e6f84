// Cell texts written into CSV files: quoted where needed, a text a
// spreadsheet program would run shown as text, figures left as figures.

#include "platform/CsvText.h"

#include <QtTest>

class TestCsvText : public QObject {
    Q_OBJECT

private slots:
    void field_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        // clang-format off
        QTest::newRow("plain") << "YJV22 3×240" << "YJV22 3×240";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("comma quoted") << "a,b" << "\"a,b\"";
        QTest::newRow("quote doubled") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break quoted") << "a\nb" << "\"a\nb\"";
        QTest::newRow("formula") << "=1+2" << "'=1+2";
        QTest::newRow("lone equals sign") << "=" << "'=";
        QTest::newRow("plus formula") << "+A1*2" << "'+A1*2";
        QTest::newRow("minus formula") << "-2+3" << "'-2+3";
        QTest::newRow("command") << "-cmd|' /C calc'!A0" << "'-cmd|' /C calc'!A0";
        QTest::newRow("at function") << "@SUM(A1:A9)" << "'@SUM(A1:A9)";
        QTest::newRow("tab first") << "\t=1" << "'\t=1";
        QTest::newRow("carriage return first") << "\r=1" << "\"'\r=1\"";
        QTest::newRow("formula with comma and quotes") << "=HYPERLINK(\"http://x\",\"a\")"
                                                       << "\"'=HYPERLINK(\"\"http://x\"\",\"\"a\"\")\"";
        QTest::newRow("equals sign inside") << "a=b" << "a=b";
        QTest::newRow("negative figure") << "-12.50" << "-12.50";
        QTest::newRow("negative grouped figure") << "-1,234,567.00" << "\"-1,234,567.00\"";
        QTest::newRow("negative per cent") << "-3.5%" << "-3.5%";
        QTest::newRow("signed figure") << "+8" << "+8";
        QTest::newRow("minus before text figure") << "-12.50元" << "'-12.50元";
        QTest::newRow("badly grouped is no figure") << "-1,23" << "\"'-1,23\"";
        QTest::newRow("NUL dropped") << QString("a") + QChar(0) + "b" << "ab";
        QTest::newRow("NUL before a formula") << QString(QChar(0)) + "=1+2" << "'=1+2";
        // clang-format on
    }
    void field()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(CsvField(text), field);
    }

    void line()
    {
        QCOMPARE(CsvLine({"1", "=A1", "", "-0.02"}), QString("1,'=A1,,-0.02"));
        QCOMPARE(CsvLine({}), QString());
    }
};

QTEST_GUILESS_MAIN(TestCsvText)
#include "test_csv_text.moc"
