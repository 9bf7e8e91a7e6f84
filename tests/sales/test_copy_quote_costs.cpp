// Bill lines taken from quote lines follow the quote lines' personal costs.
#include "core/SqlUtil.h"
#include "sales/CopyQuoteCosts.h"

#include <QTest>

#include "support/TestDataFile.h"
#include "support/TestStatements.h"

class TestCopyQuoteCosts : public QObject {
    Q_OBJECT
private slots:
    void copiesCosts()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        // Quote 1: line 1 cost 8.5, line 2 no cost (null).
        RunSql(db, "insert into cqsalequote(FInterID,FEntryID,FGRCB) values(1,1,8.5),(1,2,null)");
        // Bill lines: (entry, quote id, quote entry, cost before)
        RunSql(db, "insert into cqsalebill(FInterID,FEntryID,FQuoteInterID,FQuoteEntryID,FGRCB) values"
                   "(10,1,1,1,3),"     // linked: takes 8.5
                   "(11,1,1,1,null),"  // linked twice: also 8.5
                   "(10,2,1,2,4),"     // linked to a line without cost: 0
                   "(10,3,0,0,6),"     // typed in: keeps 6
                   "(10,4,0,0,null),"  // typed in without cost: 0
                   "(10,5,9,1,7),"     // its quote was deleted: keeps 7
                   "(10,6,1,0,2)");    // half a link is no link: keeps 2
        CopyQuoteCostsToBills(db);
        const QList<std::pair<QString, double>> expected = {{"10-1", 8.5}, {"11-1", 8.5}, {"10-2", 0}, {"10-3", 6},
                                                            {"10-4", 0},   {"10-5", 7},   {"10-6", 2}};
        for (const auto &[line, cost] : expected) {
            const QStringList ids = line.split('-');
            const QVariant stored =
                file.value("select FGRCB from cqsalebill where FInterID=? and FEntryID=?", {ids.at(0), ids.at(1)});
            QVERIFY2(!stored.isNull(), qPrintable(line));
            QCOMPARE(stored.toDouble(), cost);
        }
    }

    // A failure part-way changes nothing.
    void failureChangesNothing()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        RunSql(db, "insert into cqsalequote(FInterID,FEntryID,FGRCB) values(1,1,8.5)");
        RunSql(db, "insert into cqsalebill(FInterID,FEntryID,FQuoteInterID,FQuoteEntryID,FGRCB) values"
                   "(10,1,1,1,3),(10,2,0,0,null)");
        RefuseWrites(db, "refuse", "before update of FGRCB on cqsalebill", "new.FGRCB=0");
        QVERIFY_THROWS_EXCEPTION(DbError, CopyQuoteCostsToBills(db));
        QCOMPARE(file.value("select FGRCB from cqsalebill where FEntryID=1").toDouble(), 3.0);
        QVERIFY(file.value("select FGRCB from cqsalebill where FEntryID=2").isNull());
    }
};

QTEST_GUILESS_MAIN(TestCopyQuoteCosts)
#include "test_copy_quote_costs.moc"
