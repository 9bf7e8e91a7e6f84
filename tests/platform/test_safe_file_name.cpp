// File names made from customers' names: what no file system takes is
// replaced, and a repeated name gets a number instead of replacing a file.
#include "platform/SafeFileName.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSafeFileName : public QObject {
    Q_OBJECT
private slots:
    void safeNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "江苏华能电力工程有限公司"
                               << "江苏华能电力工程有限公司";
        QTest::newRow("reserved characters") << "A/B\\C:D*E?F\"G<H>I|J"
                                             << "A_B_C_D_E_F_G_H_I_J";
        QTest::newRow("control characters") << QString("甲\t乙\n丙") + QChar(0x7f) << "甲_乙_丙_";
        QTest::newRow("blanks and dots at the ends") << "  .华能. "
                                                     << "华能";
        QTest::newRow("only dots") << ".."
                                   << "_";
        QTest::newRow("empty") << ""
                               << "_";
        QTest::newRow("device name") << "CON"
                                     << "CON_";
        QTest::newRow("device name, lower case, extension") << "lpt1.txt"
                                                            << "lpt1.txt_";
        QTest::newRow("not a device name") << "CONSOLE"
                                           << "CONSOLE";
        QTest::newRow("path climbing") << "../../etc/passwd"
                                       << "_.._etc_passwd";
        QTest::newRow("long") << QString(100, QChar(0x534e)) << QString(80, QChar(0x534e));
        // A character outside the basic plane is not cut in half at the limit.
        QTest::newRow("long, cut before a pair") << QString(79, 'a') + QString::fromUtf8("𠀀") << QString(79, 'a');
    }
    void safeNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(SafeFileName(text), name);
    }

    // Names given earlier in the run and files already in the folder are
    // kept; letter case does not tell names apart.
    void uniqueNames()
    {
        QTemporaryDir dir;
        QFile existing(dir.filePath("华能.pdf"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QSet<QString> taken;
        const QDir d(dir.path());
        QCOMPARE(UniqueFileName(d, "华能", ".pdf", taken), QString("华能(2).pdf"));
        QCOMPARE(UniqueFileName(d, "华能", ".pdf", taken), QString("华能(3).pdf"));
        QCOMPARE(UniqueFileName(d, "Acme", ".pdf", taken), QString("Acme.pdf"));
        QCOMPARE(UniqueFileName(d, "ACME", ".pdf", taken), QString("ACME(2).pdf"));
        QCOMPARE(UniqueFileName(d, "A_B", ".pdf", taken), QString("A_B.pdf"));
    }
};

QTEST_GUILESS_MAIN(TestSafeFileName)
#include "test_safe_file_name.moc"
