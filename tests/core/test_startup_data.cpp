// Start-up with a missing or unreadable data file: the program says why and
// offers a restore instead of ending or starting with no data.
#include "core/AppHome.h"
#include "core/Backup.h"
#include "core/DataFile.h"
#include "core/SqlUtil.h"
#include "core/ui/StartupData.h"
#include "core/uniData.h"
#include "platform/MessageBoxes.h"
#include "support/DataFileFixtures.h"
#include "support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
int quotes(const QString &file) { return CountIn(file, "select count(*) from cqsalequote"); }

// A data file with n quotes written to path, last modified at when.
void writeDataFile(const QString &path, int n, const QDateTime &when = QDateTime::currentDateTime())
{
    TestDataFile f;
    for (int i = 1; i <= n; ++i)
        RunSql(f.db(), "insert into cqsalequote(FInterID,FEntryID) values(?,1)", {i});
    BackupDataFile(f.data(), path);
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(when, QFileDevice::FileModificationTime);
}

ChooseBackupFile never()
{
    return [](const QString &) {
        qWarning("no backup file should be asked for");
        return QString();
    };
}
}  // namespace

class TestStartupData : public QObject {
    Q_OBJECT
private slots:
    void firstStartMakesTheDataFileWithoutAsking()
    {
        QTemporaryDir dir;
        TfrmData data;
        MessageBoxHook hook;
        QVERIFY(ConnectAtStartup(data, dir.path(), {}, never()));
        QCOMPARE(hook.shown().size(), 0);
        QVERIFY(data.IsConnected());
        QCOMPARE(IntegrityOf(DataFilePath(dir.path())), QString("ok"));
    }

    void missingDataFileOffersTheNewestKeptFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("quotes");  // in the data file afterwards; -1: none
        QTest::newRow("restore it") << int(QMessageBox::Yes) << true << 2;
        QTest::newRow("new empty file") << int(QMessageBox::No) << true << 0;
        QTest::newRow("end the program") << int(QMessageBox::Cancel) << false << -1;
    }
    void missingDataFileOffersTheNewestKeptFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, started);
        QFETCH(int, quotes);
        QTemporaryDir dir;
        EnsureHomeFolders(dir.path());
        const QString live = DataFilePath(dir.path());
        const QDateTime now = QDateTime::currentDateTime();
        writeDataFile(live + ".20200101-100000.bak", 1, now.addDays(-9));
        writeDataFile(live + ".20200102-100000.bak", 2, now.addDays(-1));
        TfrmData data;
        MessageBoxHook hook;
        hook.answerNext(QMessageBox::StandardButton(answer));
        QCOMPARE(ConnectAtStartup(data, dir.path(), {}, never()), started);
        QVERIFY(hook.shown().first().text.contains("没有找到数据文件"));
        QVERIFY(hook.shown().first().text.contains("dozara.db.20200102-100000.bak"));
        QCOMPARE(QFile::exists(live), quotes >= 0);
        if (quotes >= 0)
            QCOMPARE(::quotes(live), quotes);
        QCOMPARE(data.IsConnected(), started);
        // The kept files stay as they were.
        QCOMPARE(::quotes(live + ".20200102-100000.bak"), 2);
    }

    void unreadableDataFileOffersARestore_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restore from a backup") << true;
        QTest::newRow("end the program") << false;
    }
    void unreadableDataFileOffersARestore()
    {
        QFETCH(bool, restore);
        QTemporaryDir dir;
        EnsureHomeFolders(dir.path());
        const QString live = DataFilePath(dir.path());
        const QString backup = dir.filePath("b.TDL");
        writeDataFile(backup, 3);
        WriteFileBytes(live, QByteArray(40000, 'z'));
        TfrmData data;
        MessageBoxHook hook;
        hook.answerNext(QMessageBox::Ok);
        hook.answerNext(restore ? QMessageBox::Yes : QMessageBox::No);
        QStringList asked;
        const bool started = ConnectAtStartup(data, dir.path(), {}, [&](const QString &folder) {
            asked << folder;
            return backup;
        });
        QCOMPARE(started, restore);
        QCOMPARE(hook.shown().at(0).icon, QMessageBox::Critical);
        QVERIFY(hook.shown().at(0).text.startsWith("无法打开数据文件【" + QDir::toNativeSeparators(live) + "】："));
        QVERIFY(hook.shown().at(1).text.startsWith("是否从备份文件还原数据？"));
        if (restore) {
            QCOMPARE(asked, QStringList{dir.path()});
            QVERIFY(hook.shown().at(2).text.startsWith("数据已从"));
            QCOMPARE(SqlScalar(data.db(), "select count(*) from cqsalequote").toInt(), 3);
        } else {
            QVERIFY(asked.isEmpty());
            QCOMPARE(FileBytes(live), QByteArray(40000, 'z'));
        }
    }

    // A backup that cannot be used either: the reason, and the offer again.
    void refusedBackupIsReportedAndOfferedAgain()
    {
        QTemporaryDir dir;
        EnsureHomeFolders(dir.path());
        const QString live = DataFilePath(dir.path());
        WriteFileBytes(live, "garbage");
        const QString notABackup = dir.filePath("n.TDL");
        WriteFileBytes(notABackup, "not a data file");
        TfrmData data;
        MessageBoxHook hook;
        for (auto a : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::No})
            hook.answerNext(a);
        QVERIFY(!ConnectAtStartup(data, dir.path(), {}, [&](const QString &) { return notABackup; }));
        const QStringList texts = hook.texts();
        QCOMPARE(texts.size(), 5);
        QVERIFY(texts[2].startsWith("还原失败：文件【" + QDir::toNativeSeparators(notABackup) +
                                    "】不是本系统的数据文件。"));
        QVERIFY(texts[3].startsWith("无法打开数据文件"));
        QCOMPARE(FileBytes(live), QByteArray("garbage"));
    }
};

QTEST_MAIN(TestStartupData)
#include "test_startup_data.moc"
