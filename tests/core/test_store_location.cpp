// Naming where the data lives: server urls read and written back, the
// choice of --db over $TANDREL_DB, and the user's 数据位置 kept outside the
// data and without a password.
#include "core/DataLocationSetting.h"
#include "core/SqlUtil.h"
#include "core/StoreLocation.h"
#include "core/ui/DataLocationDialog.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

class TestStoreLocation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void parsesServerUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("parts");  // user host port database, or "refused"
        QTest::newRow("plain") << "postgresql://clerks@server/cable"
                               << "clerks server 5432 cable";
        QTest::newRow("port") << "postgresql://clerks@192.168.1.10:6543/cable"
                              << "clerks 192.168.1.10 6543 cable";
        QTest::newRow("short scheme") << "postgres://a@h/d"
                                      << "a h 5432 d";
        QTest::newRow("no user") << "postgresql://server/cable"
                                 << "refused";
        QTest::newRow("no database") << "postgresql://clerks@server/"
                                     << "refused";
        QTest::newRow("password") << "postgresql://clerks:secret@server/cable"
                                  << "refused";
        QTest::newRow("two levels") << "postgresql://clerks@server/cable/x"
                                    << "refused";
        QTest::newRow("options") << "postgresql://clerks@server/cable?sslmode=disable"
                                 << "refused";
        QTest::newRow("bad port") << "postgresql://clerks@server:port/cable"
                                  << "refused";
        QTest::newRow("a file") << "/home/a/data.db"
                                << "refused";
    }
    void parsesServerUrls()
    {
        QFETCH(QString, url);
        QFETCH(QString, parts);
        try {
            const ServerLocation s = ParseServerUrl(url);
            QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(s.user, s.host).arg(s.port).arg(s.database), parts);
            QCOMPARE(ParseServerUrl(ServerUrl(s)).database, s.database);
            QVERIFY(!ShownStore(url).contains("secret"));
        } catch (const DbError &e) {
            QCOMPARE(QStringLiteral("refused"), parts);
            QVERIFY(!e.message().contains("secret"));
        }
    }

    void optionWinsOverEnvironment()
    {
        qputenv("TANDREL_DB", "postgresql://env@h/d");
        QCOMPARE(ChosenDatabase({"tandrel", "--db", "postgresql://opt@h/d"}), "postgresql://opt@h/d");
        QCOMPARE(ChosenDatabase({"tandrel"}), "postgresql://env@h/d");
        qunsetenv("TANDREL_DB");
        QCOMPARE(ChosenDatabase({"tandrel", "--home", "/x"}), QString());
    }

    // The dialog keeps the server in the user's settings (no password there)
    // and this computer's file as no setting at all.
    void dialogKeepsTheChoice()
    {
        SaveDataLocation({});
        DataLocationDialog dialog;
        QVERIFY(!dialog.serverChoice()->isChecked());
        QVERIFY(!dialog.hostField()->isEnabled());
        dialog.serverChoice()->setChecked(true);
        QVERIFY(dialog.hostField()->isEnabled());
        QVERIFY_THROWS_EXCEPTION(DbError, dialog.chosenLocation());  // nothing filled in yet
        dialog.hostField()->setText(" 192.168.1.10 ");
        dialog.portField()->setValue(6543);
        dialog.databaseField()->setText("cable");
        dialog.userField()->setText("zhangmin");
        dialog.SaveAndClose();
        QCOMPARE(SavedDataLocation(), "postgresql://zhangmin@192.168.1.10:6543/cable");
        DataLocationDialog again;
        QVERIFY(again.serverChoice()->isChecked());
        QCOMPARE(again.hostField()->text(), "192.168.1.10");
        QCOMPARE(again.portField()->value(), 6543);
        again.fileChoice()->setChecked(true);
        again.SaveAndClose();
        QCOMPARE(SavedDataLocation(), QString());
    }
};

QTEST_MAIN(TestStoreLocation)
#include "test_store_location.moc"
