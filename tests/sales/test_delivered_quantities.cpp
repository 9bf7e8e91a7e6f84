// Delivered quantities of quote lines: recomputed for the quote lines a bill
// change touches, and always equal to a recomputation over everything.
#include "core/SqlUtil.h"
#include "sales/BillDocument.h"
#include "sales/DeliveredQuantities.h"
#include "sales/QuoteDocument.h"

#include <QRandomGenerator>
#include <QTest>
#include <map>

#include "support/TestDataFile.h"
#include "support/TestStatements.h"

namespace {
struct BillLine {
    int quoteId;  // 0: typed in
    int quoteEntry;
    double qty;
};

void addQuoteLine(const QSqlDatabase &db, int id, int entry, double qty, double outQty = 0)
{
    RunSql(db, "insert into cqsalequote(FInterID,FEntryID,fbillno,fcontractno,fqty,FOutQty) values(?,?,?,'HT',?,?)",
           {id, entry, QString("BJ%1").arg(id), qty, outQty});
}

void insertBillLines(const QSqlDatabase &db, int id, const QList<BillLine> &lines)
{
    for (int i = 0; i < lines.size(); ++i)
        RunSql(db,
               "insert into cqsalebill(FInterID,FEntryID,fbillno,fqty,FQuoteInterID,FQuoteEntryID) "
               "values(?,?,?,?,?,?)",
               {id, i + 1, QString("XS%1").arg(id), lines.at(i).qty, lines.at(i).quoteId, lines.at(i).quoteEntry});
}

// Stores bill id (0: a new one) with these lines through the bill save;
// returns its id.
int storeBill(const QSqlDatabase &db, int id, const QList<BillLine> &lines)
{
    BillDocument bill;
    bill.interId = id;
    bill.version = DocumentVersion(db, BillKind, id);  // saved over what is stored now
    bill.header.customer = "C";
    bill.header.billNo =
        id == 0 ? "new" : SqlScalar(db, "select fbillno from cqsalebill where FInterID=?", {id}).toString();
    bill.header.date = QDate(2009, 3, 20);
    for (const BillLine &l : lines) {
        LineCells cells(BillCol::Count);
        cells.set(DocCol::Model, "YJV");
        cells.set(DocCol::Qty, QString::number(l.qty));
        cells.set(BillCol::QuoteInterId, QString::number(l.quoteId));
        cells.set(BillCol::QuoteEntryId, QString::number(l.quoteEntry));
        bill.lines << cells;
    }
    TSysParas paras = SysParas;
    paras.RequiredFields = "1";
    const BillSaveResult result = SaveBill(db, bill, paras);
    if (!result.check.ok())
        qFatal("refused: %s", qPrintable(result.check.message));
    return result.saved.interId;
}

// FOutQty of every quote line, by "id-entry".
std::map<QString, double> deliveredQuantities(const QSqlDatabase &db)
{
    std::map<QString, double> result;
    QSqlQuery q = RunSql(db, "select FInterID,FEntryID,FOutQty from cqsalequote");
    while (q.next())
        result[q.value(0).toString() + '-' + q.value(1).toString()] = q.value(2).toDouble();
    return result;
}

bool sameQuantities(const std::map<QString, double> &a, const std::map<QString, double> &b, QString &difference)
{
    if (a.size() != b.size()) {
        difference = QString("%1 against %2 quote lines").arg(a.size()).arg(b.size());
        return false;
    }
    for (const auto &[key, qty] : a) {
        const double other = b.at(key);
        if (std::abs(qty - other) > 1e-9) {
            difference = QString("quote line %1: %2 against %3").arg(key).arg(qty).arg(other);
            return false;
        }
    }
    return true;
}
}  // namespace

class TestDeliveredQuantities : public QObject {
    Q_OBJECT
private slots:
    // Quote line 1-1 of 100: a bill delivers 40, a second 60; deleting each
    // gives its quantity back, a re-save that drops the link too.
    void savesAndDeletions()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        addQuoteLine(db, 1, 1, 100);
        addQuoteLine(db, 1, 2, 5);
        const auto outQty = [&](int entry) {
            return file.value("select FOutQty from cqsalequote where FInterID=1 and FEntryID=?", {entry}).toDouble();
        };
        const int first = storeBill(db, 0, {{1, 1, 40}, {0, 0, 7}});
        QCOMPARE(outQty(1), 40.0);
        const int second = storeBill(db, 0, {{1, 1, 60}, {1, 2, 5}});
        QCOMPARE(outQty(1), 100.0);
        QCOMPARE(outQty(2), 5.0);
        storeBill(db, second, {{1, 1, 60}});  // the second line is gone from the bill
        QCOMPARE(outQty(2), 0.0);
        DeleteBill(db, first);
        QCOMPARE(outQty(1), 60.0);
        DeleteBill(db, second);
        QCOMPARE(outQty(1), 0.0);
        QCOMPARE(file.value("select count(*) from cqsalebill").toInt(), 0);
    }

    // The full recomputation also mends what no change touched: a stale
    // quantity without bill lines, and ignores half links.
    void fullRecomputation()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        addQuoteLine(db, 1, 1, 100, 33);  // stale: nothing delivers it
        addQuoteLine(db, 1, 2, 100, 0);
        addQuoteLine(db, 2, 1, 100, 0);
        insertBillLines(db, 5, {{1, 2, 10}, {1, 2, 2.5}, {2, 0, 9}, {0, 1, 9}, {7, 7, 4}});
        insertBillLines(db, 6, {{1, 2, 1}});
        UpdateDeliveredQuantities(db);
        const std::map<QString, double> expected = {{"1-1", 0}, {"1-2", 13.5}, {"2-1", 0}};
        QString difference;
        QVERIFY2(sameQuantities(deliveredQuantities(db), expected, difference), qPrintable(difference));
    }

    // A quote written anew (its rows deleted and inserted, FOutQty back at
    // its default) gets its delivered quantities back from the bills.
    void quoteRewritten()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        addQuoteLine(db, 1, 1, 100);
        addQuoteLine(db, 1, 2, 100);
        addQuoteLine(db, 2, 1, 100, 12);
        storeBill(db, 0, {{1, 1, 40}, {1, 2, 3}});
        RunSql(db, "delete from cqsalequote where FInterID=1");
        addQuoteLine(db, 1, 1, 100);
        addQuoteLine(db, 1, 2, 100);
        addQuoteLine(db, 1, 3, 100);
        UpdateDeliveredQuantitiesOfQuote(db, 1);
        const std::map<QString, double> expected = {{"1-1", 40}, {"1-2", 3}, {"1-3", 0}, {"2-1", 12}};
        QString difference;
        QVERIFY2(sameQuantities(deliveredQuantities(db), expected, difference), qPrintable(difference));
    }

    // A quote saved again keeps what bills delivered from its lines.
    void quoteSavedAgain()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        QuoteDocument quote;
        quote.header.customer = "C";
        quote.header.billNo = "BJ0001";
        quote.header.contractNo = "HT";
        quote.header.date = QDate(2009, 3, 2);
        for (const char *model : {"YJV", "VV"}) {
            LineCells line(QuoteCol::Count);
            line.set(DocCol::Model, model);
            line.set(DocCol::Qty, "100");
            quote.lines << line;
        }
        TSysParas paras = SysParas;
        paras.RequiredFields = "1";
        quote = SaveQuote(db, quote, paras).saved;
        storeBill(db, 0, {{quote.interId, 2, 30}});
        quote.lines[0].set(DocCol::Qty, "90");
        SaveQuote(db, quote, paras);
        const std::map<QString, double> expected = {{QString("%1-1").arg(quote.interId), 0},
                                                    {QString("%1-2").arg(quote.interId), 30}};
        QString difference;
        QVERIFY2(sameQuantities(deliveredQuantities(db), expected, difference), qPrintable(difference));
    }

    // A deletion whose quantity update fails leaves the bill and the quote
    // line as they were.
    void failedDeletionChangesNothing()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        addQuoteLine(db, 1, 1, 100);
        const int bill = storeBill(db, 0, {{1, 1, 40}});
        RefuseWrites(db, "refuse", "before update of FOutQty on cqsalequote");
        QVERIFY_THROWS_EXCEPTION(DbError, DeleteBill(db, bill));
        QCOMPARE(file.value("select count(*) from cqsalebill where FInterID=?", {bill}).toInt(), 1);
        QCOMPARE(file.value("select FOutQty from cqsalequote").toDouble(), 40.0);
    }

    // Random saves and deletions: after each step the quantities kept up by
    // the changes equal a model of the bills and the full recomputation.
    void randomChangesMatchFullRecomputation()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        const QString context = QString("seed %1").arg(seed);
        constexpr int kQuotes = 6, kEntries = 4;
        {
            DbTransaction t(db);
            for (int q = 1; q <= kQuotes; ++q)
                for (int e = 1; e <= kEntries; ++e)
                    addQuoteLine(db, q, e, 100);
            t.commit();
        }
        std::map<int, QList<BillLine>> bills;
        for (int step = 0; step < 300; ++step) {
            const int action = random.bounded(10);
            if (action < 3 && !bills.empty()) {
                auto it = std::next(bills.begin(), random.bounded(int(bills.size())));
                DeleteBill(db, it->first);
                bills.erase(it);
            } else {
                const bool again = action < 6 && !bills.empty();
                const int id = again ? std::next(bills.begin(), random.bounded(int(bills.size())))->first : 0;
                QList<BillLine> lines;
                for (int n = random.bounded(1, 6); n > 0; --n) {
                    const int kind = random.bounded(10);
                    // Mostly links; some lines typed in, some linked to a
                    // quote line that does not exist, some half links.
                    BillLine line{random.bounded(1, kQuotes + 1), random.bounded(1, kEntries + 1),
                                  random.bounded(1, 4000) / 100.0};
                    if (kind == 0)
                        line.quoteId = line.quoteEntry = 0;
                    else if (kind == 1)
                        line.quoteId = kQuotes + 3;
                    else if (kind == 2)
                        line.quoteEntry = 0;
                    lines << line;
                }
                bills[storeBill(db, id, lines)] = lines;
            }

            std::map<QString, double> expected;
            for (int q = 1; q <= kQuotes; ++q)
                for (int e = 1; e <= kEntries; ++e)
                    expected[QString("%1-%2").arg(q).arg(e)] = 0;
            for (const auto &[id, lines] : bills)
                for (const BillLine &line : lines)
                    if (line.quoteId > 0 && line.quoteEntry > 0 && line.quoteId <= kQuotes)
                        expected[QString("%1-%2").arg(line.quoteId).arg(line.quoteEntry)] += line.qty;
            const std::map<QString, double> kept = deliveredQuantities(db);
            QString difference;
            QVERIFY2(sameQuantities(kept, expected, difference),
                     qPrintable(QString("%1, step %2: %3").arg(context).arg(step).arg(difference)));
            UpdateDeliveredQuantities(db);
            QVERIFY2(sameQuantities(kept, deliveredQuantities(db), difference),
                     qPrintable(QString("%1, step %2, full: %3").arg(context).arg(step).arg(difference)));
        }
    }
};

QTEST_GUILESS_MAIN(TestDeliveredQuantities)
#include "test_delivered_quantities.moc"
