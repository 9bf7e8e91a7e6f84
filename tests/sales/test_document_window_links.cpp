// The document windows keep documents tied together as a user works them:
// 删除行 refuses a quote line with deliveries, lines moved in the window take
// their bill lines along when saved, and a window still holding a document
// deleted meanwhile saves it only as a new one, after asking.
#include "core/SqlUtil.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGrid.h"
#include "sales/BillDocument.h"
#include "sales/DocumentList.h"
#include "sales/QuoteDocument.h"
#include "sales/ReceiptDocument.h"
#include "sales/ui/uniSaleBill.h"
#include "sales/ui/uniSaleQuote.h"
#include "sales/ui/uniSaleShoukuan.h"
#include "support/TestDataFile.h"
#include "support/TestStatements.h"

#include <QLineEdit>
#include <QtTest>

namespace {
LineCells quoteLine(const QString &model, double qty)
{
    LineCells line(QuoteCol::Count);
    line.set(DocCol::Model, model);
    line.set(DocCol::Qty, QString::number(qty));
    return line;
}

// Contract BJ0001 of YJV 500, VV 300, BV 200; a bill delivered 120 of BV.
int contractWithDeliveries(const QSqlDatabase &db)
{
    QuoteDocument q;
    q.header.customer = "甲";
    q.header.billNo = "BJ0001";
    q.header.contractNo = "HT-1";
    q.header.date = QDate(2026, 3, 1);
    q.lines = {quoteLine("YJV", 500), quoteLine("VV", 300), quoteLine("BV", 200)};
    const int id = SaveQuote(db, q).saved.interId;
    BillDocument b;
    b.header.customer = "甲";
    b.header.billNo = "XS0001";
    LineCells line(BillCol::Count);
    line.set(DocCol::Model, "BV");
    line.set(DocCol::Qty, "120");
    line.set(BillCol::QuoteInterId, QString::number(id));
    line.set(BillCol::QuoteEntryId, "3");
    b.lines = {line};
    if (!SaveBill(db, b).check.ok())
        qFatal("bill refused");
    return id;
}

QList<double> delivered(const TestDataFile &f, int quoteId)
{
    QList<double> result;
    for (QSqlQuery q = RunSql(f.db(), "select FOutQty from cqsalequote where FInterID=? order by FEntryID", {quoteId});
         q.next();)
        result << q.value(0).toDouble();
    return result;
}
}  // namespace

class TestDocumentWindowLinks : public QObject {
    Q_OBJECT
private slots:
    void deliveredLinesStayAndMovedLinesTakeTheirBills()
    {
        TestDataFile f;
        const int id = contractWithDeliveries(f.db());
        MessageBoxHook hook;
        TfrmSaleQuote w(f.db(), id);
        StringGrid *grid = w.advgrid();
        GridCells &cells = grid->cells();

        // BV is moved to the top; 删除行 on it is refused and the line stays.
        grid->setCurrentCell(DocCol::Model, 3);
        w.MoveRows(-1);
        w.MoveRows(-1);
        QCOMPARE(cells.cell(DocCol::Model, 1), QString("BV"));
        w.DeleteRow();
        QCOMPARE(hook.lastText(), QString("第1行已有送货，不能删除。"));
        QCOMPARE(cells.rowCount(), 3);
        QCOMPARE(cells.cell(DocCol::Model, 1), QString("BV"));

        // VV has no deliveries: it goes.
        grid->setCurrentCell(DocCol::Model, 3);
        QCOMPARE(cells.cell(DocCol::Model, 3), QString("VV"));
        hook.clear();
        w.DeleteRow();
        QVERIFY(hook.texts().isEmpty());
        QCOMPARE(cells.rowCount(), 2);

        // The ids stay as loaded until the save: the user cannot type over them.
        QVERIFY(cells.isColumnReadOnly(DocCol::EntryId));
        QVERIFY(w.SaveQuoteCommand());
        QCOMPARE(delivered(f, id), (QList<double>{120, 0}));
        QCOMPARE(f.value("select FQuoteEntryID from cqsalebill").toInt(), 1);
        QCOMPARE(cells.cell(DocCol::EntryId, 1), QString("1"));

        // Lowered below what was delivered, the save is refused.
        cells.setCell(DocCol::Qty, 1, "100");
        QVERIFY(!w.SaveQuoteCommand());
        QCOMPARE(hook.lastText(), QString("第1行数量不能小于已送货数量。"));
        QCOMPARE(f.value("select fqty from cqsalequote where FInterID=? and FEntryID=1", {id}).toDouble(), 200.0);
    }

    // Each row: the kind of window, and whether the user saves as new.
    void aDeletedDocumentIsSavedOnlyAsNew_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asNew");
        for (const char *kind : {"quote", "bill", "receipt"}) {
            QTest::addRow("%s, saved as new", kind) << kind << true;
            QTest::addRow("%s, not saved", kind) << kind << false;
        }
    }

    void aDeletedDocumentIsSavedOnlyAsNew()
    {
        QFETCH(QString, kind);
        QFETCH(bool, asNew);
        TestDataFile f;
        const QString table = kind == "quote" ? "cqsalequote" : kind == "bill" ? "cqsalebill" : "cqsaleshoukuan";
        std::unique_ptr<QWidget> window;
        std::function<bool()> save;
        std::function<int()> shownId;
        int held = 0, newer = 0;
        if (kind == "receipt") {
            Receipt r;
            r.customer = "甲";
            r.billNo = "SK0001";
            r.amount = "10";
            held = SaveReceipt(f.db(), r).saved.interId;
            auto *w = new TfrmSaleShoukuan(f.db(), held);
            window.reset(w);
            save = [w] { return w->SaveReceiptCommand(); };
            shownId = [w] { return w->InterId(); };
            DeleteListedDocument(f.db(), ListedKind::Receipt, held);
            r.customer = "乙";
            newer = SaveReceipt(f.db(), r).saved.interId;
        } else if (kind == "bill") {
            BillDocument b;
            b.header.customer = "甲";
            b.header.billNo = "XS0001";
            b.lines = {quoteLine("YJV", 1)};
            held = SaveBill(f.db(), b).saved.interId;
            auto *w = new TfrmSaleBill(f.db(), held);
            window.reset(w);
            save = [w] { return w->SaveBillCommand(); };
            shownId = [w] { return w->InterId(); };
            DeleteListedDocument(f.db(), ListedKind::Bill, held);
            b.header.customer = "乙";
            newer = SaveBill(f.db(), b).saved.interId;
        } else {
            QuoteDocument q;
            q.header.customer = "甲";
            q.header.billNo = "BJ0001";
            q.lines = {quoteLine("YJV", 1)};
            held = SaveQuote(f.db(), q).saved.interId;
            auto *w = new TfrmSaleQuote(f.db(), held);
            window.reset(w);
            save = [w] { return w->SaveQuoteCommand(); };
            shownId = [w] { return w->InterId(); };
            DeleteListedDocument(f.db(), ListedKind::Quote, held);
            q.header.customer = "乙";
            newer = SaveQuote(f.db(), q).saved.interId;
        }
        QVERIFY(newer != held);

        MessageBoxHook hook;
        hook.answerNext(asNew ? QMessageBox::Yes : QMessageBox::No);
        QCOMPARE(save(), asNew);
        QVERIFY(hook.texts().first().contains("已被删除。要把它保存为一张新的"));
        // The newer document is untouched either way.
        QCOMPARE(JoinedRows(f.db(), QString("select distinct fcs from %1 where FInterID=? order by fcs").arg(table),
                            {newer}),
                 QString("乙"));
        const int rows = f.value(QString("select count(distinct FInterID) from %1").arg(table)).toInt();
        if (asNew) {
            QVERIFY(shownId() != held && shownId() != newer);
            QCOMPARE(rows, 2);
            QCOMPARE(f.value(QString("select fcs from %1 where FInterID=?").arg(table), {shownId()}).toString(),
                     QString("甲"));
        } else {
            QCOMPARE(hook.lastText(), SalesTexts::DocumentGone(kind == "quote"  ? QuoteKind
                                                               : kind == "bill" ? BillKind
                                                                                : ReceiptKind));
            QCOMPARE(rows, 1);
        }
    }
};

QTEST_MAIN(TestDocumentWindowLinks)
#include "test_document_window_links.moc"
