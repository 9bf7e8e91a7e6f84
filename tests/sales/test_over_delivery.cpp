// The over-delivery check at a bill's save: what other bills delivered from a
// quote line plus this bill's lines linked to it, against the ordered quantity.
#include "core/SqlUtil.h"
#include "sales/OverDelivery.h"

#include <QTest>

#include "support/TestDataFile.h"

namespace {
struct Line {
    int quoteId;  // 0: typed in; -1: an empty grid row
    int quoteEntry;
    QString qty;
};

BillDocument bill(int interId, const QList<Line> &lines)
{
    BillDocument b;
    b.interId = interId;
    b.header.customer = "华东电力";
    b.header.billNo = "XS0009";
    for (const Line &l : lines) {
        LineCells cells(BillCol::Count);
        if (l.quoteId >= 0) {
            cells.set(DocCol::Model, "YJV");
            cells.set(DocCol::Qty, l.qty);
            cells.set(BillCol::QuoteInterId, QString::number(l.quoteId));
            cells.set(BillCol::QuoteEntryId, QString::number(l.quoteEntry));
        }
        b.lines << cells;
    }
    return b;
}

TSysParas paras()
{
    TSysParas p = SysParas;
    p.RequiredFields = "1";
    p.QtyFormat = "0.00";
    return p;
}

// Quote 1: line 1 orders 100, line 2 orders 50. Bill 5 delivered 60 of line 1
// and 10 of line 2; bill 7 delivered 30 of line 1.
void addDeliveries(const QSqlDatabase &db)
{
    for (const auto &[entry, qty] : {std::pair{1, 100.0}, std::pair{2, 50.0}})
        RunSql(db, "insert into cqsalequote(FInterID,FEntryID,fbillno,fcontractno,fqty) values(1,?,'BJ0001','HT1',?)",
               {entry, qty});
    const QList<QVariantList> billRows = {{5, 1, 60.0, 1}, {5, 2, 10.0, 2}, {7, 1, 30.0, 1}};
    for (const QVariantList &r : billRows)
        RunSql(db,
               "insert into cqsalebill(FInterID,FEntryID,fbillno,fcs,fqty,FQuoteInterID,FQuoteEntryID) "
               "values(?,?,'XS','华东电力',?,1,?)",
               r);
}
}  // namespace

class TestOverDelivery : public QObject {
    Q_OBJECT
private slots:
    void firstOverDeliveredLine_data()
    {
        QTest::addColumn<int>("interId");
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<int>("lineNumber");  // 0: no question
        QTest::addColumn<QString>("openQty");

        QTest::newRow("new bill reaching the order") << 0 << QList<Line>{{1, 1, "10"}} << 0 << QString();
        QTest::newRow("new bill over the order") << 0 << QList<Line>{{1, 1, "10.5"}} << 1 << "10.00";
        QTest::newRow("re-saved bill: its stored rows do not count")
            << 7 << QList<Line>{{1, 1, "40"}} << 0 << QString();
        QTest::newRow("re-saved bill over the order") << 7 << QList<Line>{{1, 1, "40.01"}} << 1 << "40.00";
        QTest::newRow("two lines on one quote line reaching it")
            << 0 << QList<Line>{{1, 2, "20"}, {1, 2, "20"}} << 0 << QString();
        QTest::newRow("two lines on one quote line: the second goes over")
            << 0 << QList<Line>{{1, 2, "20"}, {1, 2, "21"}} << 2 << "40.00";
        QTest::newRow("unlinked lines and empty rows are passed over or not counted")
            << 0 << QList<Line>{{-1, 0, ""}, {0, 0, "1000"}, {1, 1, "11"}} << 2 << "10.00";
        QTest::newRow("a link to a quote line that is gone") << 0 << QList<Line>{{1, 9, "1000"}} << 0 << QString();
        QTest::newRow("fractions that add up exactly")
            << 0 << QList<Line>{{1, 2, "39.9"}, {1, 2, "0.1"}} << 0 << QString();
    }

    void firstOverDeliveredLine()
    {
        QFETCH(int, interId);
        QFETCH(QList<Line>, lines);
        QFETCH(int, lineNumber);
        QFETCH(QString, openQty);
        TestDataFile f;
        addDeliveries(f.db());
        const std::optional<OverDelivery> found = FindOverDelivery(f.db(), bill(interId, lines), paras());
        QCOMPARE(found.has_value(), lineNumber != 0);
        if (found) {
            QCOMPARE(found->lineNumber, lineNumber);
            QCOMPARE(found->openQty, openQty);
        }
    }

    void questionNamesLineAndOpenQuantity()
    {
        QCOMPARE(BillTexts::OverDeliveryQuestion({3, "12.50"}),
                 QString("第3行送货数量超过合同未送数量（未送 12.50），是否继续？"));
    }

    void quantityThatIsNoNumberIsRefused()
    {
        TestDataFile f;
        addDeliveries(f.db());
        QVERIFY_THROWS_EXCEPTION(AppError, FindOverDelivery(f.db(), bill(0, {{1, 1, "abc"}}), paras()));
    }
};

QTEST_GUILESS_MAIN(TestOverDelivery)
#include "test_over_delivery.moc"
