// Texts where they meet GB18030 bytes (report files): ASCII as it is, Chinese
// in two bytes, the rest in four; GBK-only bytes read as GBK. Conversions run
// one after another in a thread, so nothing of one may reach the next.

#include "platform/Gbk.h"

#include <QtTest>

class TestGbk : public QObject {
    Q_OBJECT

private slots:
    void bytesOfTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("ascii") << QString("BJ0007, 3*240") << QByteArray("BJ0007, 3*240");
        QTest::newRow("chinese") << QString("中") << QByteArray("\xD6\xD0");
        QTest::newRow("four-byte") << QString("😀") << QByteArray("\x94\x39\xFC\x36");
        QTest::newRow("mixed") << QString("a中😀") << QByteArray("a\xD6\xD0\x94\x39\xFC\x36");
    }
    void bytesOfTexts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ToGb18030(text), bytes);
        QCOMPARE(FromGb18030(bytes), text);
    }

    void eachConversionStartsAfresh()
    {
        // GBK's euro sign, which GB18030 lacks, is read as GBK ...
        QCOMPARE(FromGb18030(QByteArray("12\x80")), QString("12€"));
        // ... and the next text as GB18030 again, four-byte characters included.
        QCOMPARE(FromGb18030(QByteArray("\x94\x39\xFC\x36")), QString("😀"));
        // Bytes that end inside a character leave nothing behind.
        FromGb18030(QByteArray("\xD6"));
        QCOMPARE(FromGb18030(QByteArray("\xD6\xD0")), QString("中"));
        ToGb18030(QString(QChar(0xD83D)));  // half a surrogate pair
        QCOMPARE(ToGb18030(QString("中")), QByteArray("\xD6\xD0"));
    }
};

QTEST_GUILESS_MAIN(TestGbk)
#include "test_gbk.moc"
