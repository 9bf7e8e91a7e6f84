// Internal numbers of documents: a counter per table that only rises, kept in
// the data file, above every id in use (for quotes also above every quote a
// bill line links to), and set up by the upgrade of an earlier release's file.
#include "core/DataFileSchema.h"
#include "core/DocumentIds.h"
#include "core/SqlDialect.h"
#include "core/SqlUtil.h"
#include "core/UpgradeDatabase.h"
#include "core/uniData.h"

#include <QTest>

#include "support/TestDataFile.h"

namespace {
void addRow(const QSqlDatabase &db, const QString &table, int id)
{
    RunSql(db, QString("insert into %1(FInterID) values(?)").arg(table), {id});
}

void linkBillLine(const QSqlDatabase &db, int quoteId)
{
    RunSql(db, "insert into cqsalebill(FInterID,FEntryID,FQuoteInterID,FQuoteEntryID) values(900,1,?,1)", {quoteId});
}
}  // namespace

class TestDocumentIds : public QObject {
    Q_OBJECT
private slots:
    void drawsNeverRepeat_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("quotes") << "cqsalequote";
        QTest::newRow("bills") << "cqsalebill";
        QTest::newRow("receipts") << "cqsaleshoukuan";
    }

    // Draws count from 1; the newest document deleted, its id is not drawn again.
    void drawsNeverRepeat()
    {
        QFETCH(QString, table);
        TestDataFile f;
        QCOMPARE(DrawDocumentId(f.db(), table), 1);
        addRow(f.db(), table, 1);
        const int second = DrawDocumentId(f.db(), table);
        QCOMPARE(second, 2);
        addRow(f.db(), table, second);
        RunSql(f.db(), QString("delete from %1 where FInterID=?").arg(table), {second});
        QCOMPARE(DrawDocumentId(f.db(), table), 3);
        // Ids of the other kinds are their own.
        for (const char *other : {"cqsalequote", "cqsalebill", "cqsaleshoukuan"})
            if (table != other)
                QCOMPARE(DrawDocumentId(f.db(), other), 1);
    }

    // Rows another program (or an earlier release) wrote past the counter,
    // and quotes only bill lines still name, are never drawn.
    void drawsStayAboveIdsInUse()
    {
        TestDataFile f;
        addRow(f.db(), "cqsalebill", 40);
        QCOMPARE(DrawDocumentId(f.db(), "cqsalebill"), 41);
        addRow(f.db(), "cqsalequote", 3);
        linkBillLine(f.db(), 12);
        QCOMPARE(DrawDocumentId(f.db(), "cqsalequote"), 13);
    }

    // An earlier release's file: the upgrade adds the counters above every id
    // used, the newest quote's id included when it was deleted but a bill
    // line still names it; repeating the upgrade changes nothing.
    void upgradeStartsAboveEveryIdUsed()
    {
        TestDataFile f;
        if (IsServerStore(f.db()))
            QSKIP("an earlier release kept its data in a data file only");
        const QString path = f.data().DataFile();
        addRow(f.db(), "cqsalequote", 5);
        linkBillLine(f.db(), 7);  // quote 7 was deleted
        addRow(f.db(), "cqsaleshoukuan", 2);
        f.data().Close();
        MakeEarlierReleaseFile(path);
        TfrmData data;
        data.Connect(path);
        QVERIFY(!TableExists(data.db(), "cqidcounter"));
        UpgradeDatabase(data.db());
        UpgradeDatabase(data.db());
        QCOMPARE(SqlScalar(data.db(), "select count(*) from cqidcounter").toInt(), 3);
        RunSql(data.db(), "delete from cqsalebill");
        RunSql(data.db(), "delete from cqsaleshoukuan");
        QCOMPARE(DrawDocumentId(data.db(), "cqsalequote"), 8);
        QCOMPARE(DrawDocumentId(data.db(), "cqsalebill"), 901);
        QCOMPARE(DrawDocumentId(data.db(), "cqsaleshoukuan"), 3);
    }

    // A draw belongs to the save that makes it: rolled back with it.
    void aDrawRollsBackWithItsTransaction()
    {
        TestDataFile f;
        {
            DbTransaction t(f.db());
            QCOMPARE(DrawDocumentId(f.db(), "cqsalebill"), 1);
        }
        QCOMPARE(DrawDocumentId(f.db(), "cqsalebill"), 1);
    }
};

QTEST_GUILESS_MAIN(TestDocumentIds)
#include "test_document_ids.moc"
