// The credit columns of the receivables page: each customer's limit and
// whether it is over it or overdue, worked out as the bill's credit check does.
#include "core/SqlUtil.h"
#include "statistics/BuildStatistic.h"
#include "statistics/CreditStatus.h"

#include <QTest>

#include "StatFixture.h"
#include "support/TestDataFile.h"

class TestCreditStatus : public QObject {
    Q_OBJECT
private slots:
    // With few customers on terms each is read alone, with many all documents at once.
    void creditColumns_data()
    {
        QTest::addColumn<int>("moreOnTerms");
        QTest::newRow("few customers on terms") << 0;
        QTest::newRow("many customers on terms") << 1000;
    }
    void creditColumns()
    {
        QFETCH(int, moreOnTerms);
        TestDataFile f;
        {
            DbTransaction tx(f.db());
            for (int i = 0; i < moreOnTerms; ++i)
                InsertRow(f.db(), "picuslink",
                          {{"FParentID", 1}, {"FName", QString("客户%1").arg(i)}, {"FHide", 0}, {"fcreditlimit", "1"}});
            tx.commit();
        }
        // 甲 owes 500 of a bill 40 days old with 30 payment days and no limit;
        // 乙 owes 300 on a limit of 200; 丙 owes 100 on a limit of 100, paid on time;
        // 丁 has no terms; 戊 (BIG letters on its bills) is over its limit of 10.
        RunSql(f.db(), "insert into picuslink(FParentID,FName,FHide,fcreditlimit,fpaymentdays) values"
                       "(1,'甲',0,'','30'),(1,'乙',0,'200',''),(1,'丙',0,'100','30'),(1,'丁',0,'',''),"
                       "(1,'Wu',0,'10','')");
        AddBillLine(f.db(), 1, 1, "2026-05-21", "甲", 1, 500);
        AddBillLine(f.db(), 2, 1, "2026-06-29", "乙", 1, 300);
        AddBillLine(f.db(), 3, 1, "2026-06-20", "丙", 1, 100);
        AddBillLine(f.db(), 4, 1, "2026-01-01", "丁", 1, 100);
        AddBillLine(f.db(), 5, 1, "2026-06-01", "WU", 1, 20);
        GridCells g;
        BuildStatistic(f.db(), StatView::ReceivablesCustomer, {QDate(2026, 6, 1), QDate(2026, 6, 30), {}, {}}, {}, g);
        ShowCreditStatus(f.db(), g, QDate(2026, 6, 30));
        QCOMPARE(g.cell(4, GridCells::HeaderRow), QString("信用额度"));
        QCOMPARE(g.cell(5, GridCells::HeaderRow), QString("信用状态"));
        QHash<QString, QString> rows;
        for (int r = 1; r <= g.rowCount(); ++r)
            rows.insert(g.cell(1, r).toLower(), g.cell(2, r) + "|" + g.cell(4, r) + "|" + g.cell(5, r) + "|" +
                                                    (g.textColor(1, r) == QColor(Qt::red) ? "red" : ""));
        QCOMPARE(rows.value("甲"), QString("500.00||逾期|red"));
        QCOMPARE(rows.value("乙"), QString("300.00|200.00|超出额度|red"));
        QCOMPARE(rows.value("丙"), QString("100.00|100.00||"));
        QCOMPARE(rows.value("丁"), QString("100.00|||"));
        QCOMPARE(rows.value("wu"), QString("20.00|10.00|超出额度|red"));
    }
};

QTEST_GUILESS_MAIN(TestCreditStatus)
#include "test_credit_status.moc"
