#include "core/SqlUtil.h"
#include "crm/Events.h"
#include "support/TestDataFile.h"
#include "support/TestStatements.h"

#include <QTest>

namespace {
QList<int> entryNumbers(const QSqlDatabase &db, int eventId)
{
    QList<int> numbers;
    for (const WorkRecord &r : RecordsOfEvent(db, eventId))
        numbers << r.entryId;
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

int addRecord(const QSqlDatabase &db, int eventId, const QString &linker)
{
    WorkRecord r;
    r.eventId = eventId;
    r.linker = linker;
    return SaveRecord(db, r, QDate(2026, 5, 1), QDate(2026, 5, 8));
}
}  // namespace

class TestEvents : public QObject {
    Q_OBJECT
private slots:
    void listPositionsAndCodes_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("typeCaption");
        QTest::addColumn<int>("type");
        // The lists do not follow the code order.
        // clang-format off
        QTest::newRow("正在") << 0 << "正在" << 1;
        QTest::newRow("杂事") << 1 << "杂事" << 4;
        QTest::newRow("完成") << 2 << "完成" << 2;
        QTest::newRow("丢弃") << 3 << "丢弃" << 3;
        // clang-format on
    }
    void listPositionsAndCodes()
    {
        QFETCH(int, position);
        QFETCH(QString, typeCaption);
        QFETCH(int, type);
        QCOMPARE(EventTypeCaptions().at(position), typeCaption);
        QCOMPARE(EventTypeAt(position), type);
        QCOMPARE(EventTypePosition(type), position);
    }

    void levelsAndCodesOutsideTheLists()
    {
        QCOMPARE(EventLevelCaptions(), (QStringList{"紧急", "普通"}));
        QCOMPARE(EventLevelAt(0), 1);
        QCOMPARE(EventLevelAt(1), 2);
        QCOMPARE(EventLevelPosition(2), 1);
        QCOMPARE(EventLevelPosition(7), -1);
        QCOMPARE(EventTypePosition(0), -1);
        QCOMPARE(EventTypeAt(4), 0);
        QCOMPARE(EventLevelAt(-1), 0);
    }

    void savingTwiceAddsOnceThenUpdates()
    {
        TestDataFile f;
        const int id = SaveEvent(f.db(), 0, "  投标 \"A\" 'B' 😀 ", EventChores, EventUrgent, QDate(2026, 2, 3));
        QVERIFY(id > 0);
        QCOMPARE(SaveEvent(f.db(), id, "投标二", EventDone, EventNormal, QDate(2026, 2, 4)), id);
        QCOMPARE(f.value("select count(*) from RC_HEAD").toInt(), 1);
        const EventHead e = LoadEvent(f.db(), id);
        QCOMPARE(e.name, QString("投标二"));
        QCOMPARE(e.type, int(EventDone));
        QCOMPARE(e.level, int(EventNormal));
        QCOMPARE(e.date, QString("2026-02-04"));
        QCOMPARE(LoadEvent(f.db(), id + 1).id, 0);
    }

    void textsAreStoredAsTyped()
    {
        TestDataFile f;
        const QString name = "O'Neil \"报价\" 100%_\\ 𠀀😀";
        const int id = SaveEvent(f.db(), 0, "  " + name + "  ", EventInProgress, EventUrgent, QDate(2026, 2, 3));
        QCOMPARE(LoadEvent(f.db(), id).name, name);
        WorkRecord r;
        r.eventId = id;
        r.linker = " 王'工 ";
        r.phone = "\"139\"";
        r.content = "第一行\n第二行 'x' \"y\"";
        const int entry = SaveRecord(f.db(), r, QDate(2026, 2, 3), QDate(2026, 2, 10));
        const WorkRecord stored = LoadRecord(f.db(), id, entry);
        QCOMPARE(stored.linker, QString("王'工"));
        QCOMPARE(stored.phone, QString("\"139\""));
        QCOMPARE(stored.content, r.content);
        QCOMPARE(stored.date, QString("2026-02-03"));
        QCOMPARE(stored.nextDate, QString("2026-02-10"));
    }

    void newEventNumberIsTheOneItsInsertProduced()
    {
        TestDataFile f;
        // Another writer's event lands right after ours (here by a trigger):
        // reading the largest number afterwards would take that one.
        RunOnWrite(f.db(), "other_writer", "after insert on RC_HEAD", "new.FName='ours'",
                   "insert into RC_HEAD(FName,FType,FFlag) values('theirs',1,2)");
        const int id = SaveEvent(f.db(), 0, "ours", EventInProgress, EventUrgent, QDate(2026, 1, 1));
        QCOMPARE(LoadEvent(f.db(), id).name, QString("ours"));
        QVERIFY(f.value("select max(FInterID) from RC_HEAD").toInt() > id);
    }

    void eventsOfOneType()
    {
        TestDataFile f;
        SaveEvent(f.db(), 0, "a", EventInProgress, EventUrgent, QDate(2026, 1, 1));
        SaveEvent(f.db(), 0, "b", EventChores, EventNormal, QDate(2026, 1, 2));
        SaveEvent(f.db(), 0, "c", EventInProgress, EventNormal, QDate(2026, 1, 3));
        QStringList names;
        for (const EventHead &e : EventsOfType(f.db(), EventInProgress))
            names << e.name;
        QCOMPARE(names, (QStringList{"a", "c"}));
        QCOMPARE(EventsOfType(f.db(), EventChores).size(), 1);
        QCOMPARE(EventsOfType(f.db(), EventDropped).size(), 0);
    }

    void recordNumbersAfterDeletions()
    {
        TestDataFile f;
        const int e = SaveEvent(f.db(), 0, "e", EventInProgress, EventUrgent, QDate(2026, 1, 1));
        const int other = SaveEvent(f.db(), 0, "other", EventInProgress, EventUrgent, QDate(2026, 1, 1));
        QCOMPARE(addRecord(f.db(), e, "a"), 1);
        QCOMPARE(addRecord(f.db(), e, "b"), 2);
        QCOMPARE(addRecord(f.db(), e, "c"), 3);
        // Each event numbers its own records.
        QCOMPARE(addRecord(f.db(), other, "x"), 1);
        DeleteRecord(f.db(), e, 3);
        QCOMPARE(addRecord(f.db(), e, "c2"), 3);
        DeleteRecord(f.db(), e, 2);
        QCOMPARE(addRecord(f.db(), e, "d"), 4);
        QCOMPARE(entryNumbers(f.db(), e), (QList<int>{1, 3, 4}));
        QCOMPARE(entryNumbers(f.db(), other), (QList<int>{1}));
    }

    void editingARecordKeepsItsNumber()
    {
        TestDataFile f;
        const int e = SaveEvent(f.db(), 0, "e", EventInProgress, EventUrgent, QDate(2026, 1, 1));
        addRecord(f.db(), e, "a");
        WorkRecord r = LoadRecord(f.db(), e, 1);
        r.linker = "b";
        QCOMPARE(SaveRecord(f.db(), r, QDate(2026, 6, 1), QDate(2026, 6, 2)), 1);
        QCOMPARE(f.value("select count(*) from RC_BODY").toInt(), 1);
        QCOMPARE(LoadRecord(f.db(), e, 1).linker, QString("b"));
        QCOMPARE(LoadRecord(f.db(), e, 1).date, QString("2026-06-01"));
        QCOMPARE(LoadRecord(f.db(), e, 2).entryId, 0);
    }

    void clearAllEventsIsOneStep()
    {
        TestDataFile f;
        const int e = SaveEvent(f.db(), 0, "e", EventInProgress, EventUrgent, QDate(2026, 1, 1));
        addRecord(f.db(), e, "a");
        RefuseWrites(f.db(), "refuse", "before delete on RC_BODY", {}, "no");
        QVERIFY_THROWS_EXCEPTION(DbError, ClearAllEvents(f.db()));
        QCOMPARE(f.value("select count(*) from RC_HEAD").toInt(), 1);
        QCOMPARE(f.value("select count(*) from RC_BODY").toInt(), 1);

        DropTestTrigger(f.db(), "refuse", "RC_BODY");
        ClearAllEvents(f.db());
        QCOMPARE(f.value("select count(*) from RC_HEAD").toInt(), 0);
        QCOMPARE(f.value("select count(*) from RC_BODY").toInt(), 0);
    }

    void datesAsShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("iso") << "2026-03-09" << "yyyy-MM-dd" << "2026-03-09";
        QTest::newRow("another format") << "2026-03-09" << "dd/MM/yyyy" << "09/03/2026";
        QTest::newRow("with a time") << "2026-03-09T10:00:00" << "yyyy年M月d日" << "2026年3月9日";
        QTest::newRow("not a date stays") << "下周一" << "yyyy-MM-dd" << "下周一";
        QTest::newRow("empty") << "" << "yyyy-MM-dd" << "";
        // clang-format on
    }
    void datesAsShown()
    {
        QFETCH(QString, stored);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(EventDateText(stored, format), shown);
    }
};

QTEST_GUILESS_MAIN(TestEvents)
#include "test_events.moc"
