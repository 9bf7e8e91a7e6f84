#include "core/AppHome.h"
#include "core/Backup.h"
#include "core/Restore.h"
#include "core/SqlDialect.h"
#include "core/SqlUtil.h"
#include "core/ui/BackupCommands.h"
#include "platform/MessageBoxes.h"
#include "support/DataFileFixtures.h"
#include "support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
int quoteCount(TestDataFile &f) { return f.value("select count(*) from cqsalequote").toInt(); }
void addQuote(TestDataFile &f, int id)
{
    RunSql(f.db(), "insert into cqsalequote(FInterID,FEntryID) values(?,1)", {id});
}
QString backupMessage(TfrmData &data, const QString &target)
{
    try {
        BackupDataFile(data, target);
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}
}  // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void backupIsAWholeCopyOfThatMoment()
    {
        TestDataFile f;
        addQuote(f, 1);
        const QString backup = f.path("VelqorTandrel2026-12-12.TDL");
        BackupDataFile(f.data(), backup);
        addQuote(f, 2);
        QCOMPARE(IntegrityOf(backup), QString("ok"));
        QCOMPARE(CountIn(backup, "select count(*) from cqsalequote"), 1);
        QCOMPARE(QDir(f.home()).entryList({"*.part*"}, QDir::Files), QStringList());
    }

    void backupNeverOverwrites()
    {
        TestDataFile f;
        const QString backup = f.path("x.TDL");
        BackupDataFile(f.data(), backup);
        const QByteArray first = FileBytes(backup);
        addQuote(f, 1);
        QCOMPARE(backupMessage(f.data(), backup), QString("文件已存在，备份失败。"));
        QCOMPARE(FileBytes(backup), first);
    }

    // A file named like our partial file belongs to somebody else: it is
    // neither removed nor overwritten, and the backup still succeeds.
    void foreignPartialFileIsLeftAlone()
    {
        TestDataFile f;
        const QString backup = f.path("y.TDL");
        WriteFileBytes(backup + ".part", "the user's own file");
        BackupDataFile(f.data(), backup);
        QCOMPARE(FileBytes(backup + ".part"), QByteArray("the user's own file"));
        QCOMPARE(IntegrityOf(backup), QString("ok"));
        QVERIFY(!QFile::exists(backup + ".part2"));
    }

    void failuresSayWhyAndLeaveNothing()
    {
        TestDataFile f;
        const QString target = f.path("no/such/folder/x.TDL");
        QCOMPARE(backupMessage(f.data(), target),
                 QString("备份失败：文件夹【%1】不存在。").arg(f.path("no/such/folder")));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(quoteCount(f), 0);  // still connected and working
    }

    // Another program in the middle of a write: the copy has the committed
    // state and not the unfinished change.
    void backupWhileAnotherProgramWrites()
    {
        TestDataFile f;
        addQuote(f, 1);
        TfrmData other;
        other.Connect(f.location());
        BeginWriteTransaction(other.db());
        RunSql(other.db(), "insert into cqsalequote(FInterID,FEntryID) values(9,1)");
        const QString backup = f.path("during.TDL");
        BackupDataFile(f.data(), backup);
        RunSql(other.db(), "COMMIT");
        QCOMPARE(CountIn(backup, "select count(*) from cqsalequote"), 1);
    }

    // What a backup holds comes back with a restore, on either store, and the
    // program's connection goes on working.
    void restoreBringsBackTheBackup()
    {
        TestDataFile f;
        addQuote(f, 1);
        const QString backup = f.path("b.TDL");
        BackupDataFile(f.data(), backup);
        addQuote(f, 2);
        RestoreDataFile(f.data(), backup);
        QCOMPARE(quoteCount(f), 1);
        addQuote(f, 3);
        QCOMPARE(quoteCount(f), 2);
    }

    void windowCommandSaysWhenDone()
    {
        TestDataFile f;
        MessageBoxHook hook;
        QVERIFY(BackupToFile(f.data(), f.path("a.TDL"), nullptr));
        QCOMPARE(hook.shown().size(), 1);
        QCOMPARE(hook.shown().first().icon, QMessageBox::Information);
        QVERIFY(hook.lastText().startsWith("数据备份完成"));
        QVERIFY(!BackupToFile(f.data(), f.path("a.TDL"), nullptr));
        QCOMPARE(hook.shown().last().icon, QMessageBox::Critical);
        QCOMPARE(hook.lastText(), QString("文件已存在，备份失败。"));
    }

    void proposedName_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("program default") << "yyyy-MM-dd" << "VelqorTandrel2009-01-15";
        QTest::newRow("slashes") << "yyyy/M/d" << "VelqorTandrel2009-1-15";
        QTest::newRow("dots") << "dd.MM.yyyy" << "VelqorTandrel15.01.2009";
        // clang-format on
    }
    void proposedName()
    {
        QFETCH(QString, format);
        QFETCH(QString, name);
        QCOMPARE(ProposedBackupName(QDate(2009, 1, 15), format), name);
    }
};

QTEST_MAIN(TestBackup)
#include "test_backup.moc"
