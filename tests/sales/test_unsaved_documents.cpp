// The quote, bill and receipt windows with unsaved edits: the "*" in the
// title, and the question before the edits would be lost by closing the
// window or starting a new document.

#include "core/SqlUtil.h"
#include "core/SysParameters.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGrid.h"
#include "platform/UnsavedChanges.h"
#include "sales/ui/uniSaleBill.h"
#include "sales/ui/uniSaleQuote.h"
#include "sales/ui/uniSaleShoukuan.h"
#include "support/TestDataFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {
enum Kind { QuoteWindow, BillWindow, ReceiptWindow };

// A document window of one kind, and what the test does to it.
struct Document {
    std::unique_ptr<QWidget> window;
    QString table;
    std::function<void()> editSaveable;  // edits a save stores
    std::function<void()> editRefused;   // edits whose save a check refuses
    QString refusal;
    std::function<void()> newDocument;  // 新增(F2)
    std::function<QString()> memo;
};

Document open(Kind kind, const QSqlDatabase &db)
{
    Document d;
    if (kind == ReceiptWindow) {
        auto *w = new TfrmSaleShoukuan(db);
        d.window.reset(w);
        d.table = QStringLiteral("cqsaleshoukuan");
        d.editSaveable = [w] {
            w->edcs()->setEditText(QStringLiteral("甲公司"));
            w->edamount()->setText(QStringLiteral("100"));
        };
        d.editRefused = [w] {  // no amount
            w->edcs()->setEditText(QStringLiteral("甲公司"));
            w->edmemo()->setText(QStringLiteral("首付"));
        };
        d.refusal = QStringLiteral("必须输入【收款金额】！");
        d.newDocument = [w] { w->NewReceipt(); };
        d.memo = [w] { return w->edmemo()->text(); };
        return d;
    }
    SalesDocumentWindow *w = nullptr;
    if (kind == QuoteWindow) {
        auto *q = new TfrmSaleQuote(db);
        d.newDocument = [q] { q->NewQuote(); };
        d.table = QStringLiteral("cqsalequote");
        w = q;
    } else {
        auto *b = new TfrmSaleBill(db);
        d.newDocument = [b] { b->NewBill(); };
        d.table = QStringLiteral("cqsalebill");
        w = b;
    }
    d.window.reset(w);
    d.editSaveable = [w] {
        w->edcs()->setEditText(QStringLiteral("甲公司"));
        GridCells &cells = w->advgrid()->cells();
        cells.setCell(DocCol::Model, 1, QStringLiteral("YJV"));
        cells.setCell(DocCol::Spec, 1, QStringLiteral("3*95"));
        cells.setCell(DocCol::Qty, 1, QStringLiteral("5"));
    };
    d.editRefused = [w] {  // no customer
        w->edcs()->setEditText(QString());
        w->edmemo()->setText(QStringLiteral("首付"));
    };
    d.refusal = QStringLiteral("必须输入【客户名称】！");
    d.memo = [w] { return w->edmemo()->text(); };
    return d;
}

QString titleOf(QWidget *w)
{
    QCoreApplication::processEvents();  // the check after an edit
    return w->windowTitle();
}
}  // namespace

class TestUnsavedDocuments : public QObject {
    Q_OBJECT
private slots:
    void init() { SetTodayForTesting(QDate(2026, 3, 14)); }
    void cleanup() { SetTodayForTesting(QDate()); }

    void closingAsks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("refused");  // the edits are of a kind the save refuses
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("stored");  // rows in the document's table afterwards
        const char *names[] = {"quote", "bill", "receipt"};
        for (int kind : {QuoteWindow, BillWindow, ReceiptWindow}) {
            const QByteArray n = names[kind];
            QTest::newRow(n + " 取消 keeps the window and its edits")
                << kind << false << int(QMessageBox::Cancel) << false << 0;
            QTest::newRow(n + " 不保存 closes, nothing stored")
                << kind << false << int(QMessageBox::Discard) << true << 0;
            QTest::newRow(n + " 保存 stores and closes") << kind << false << int(QMessageBox::Save) << true << 1;
            QTest::newRow(n + " 保存 refused by a check keeps the window")
                << kind << true << int(QMessageBox::Save) << false << 0;
        }
    }
    void closingAsks()
    {
        QFETCH(int, kind);
        QFETCH(bool, refused);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, stored);
        TestDataFile f;
        MessageBoxHook hook;
        Document d = open(Kind(kind), f.db());
        QWidget *w = d.window.get();
        w->show();
        const QString title = titleOf(w);
        QVERIFY(!title.endsWith(" *"));
        (refused ? d.editRefused : d.editSaveable)();
        QCOMPARE(titleOf(w), title + " *");

        hook.answerNext(QMessageBox::StandardButton(answer));
        QCOMPARE(w->close(), closed);
        QCOMPARE(hook.shown().first().text, QString("单据已修改，是否保存？"));
        QCOMPARE(f.value("select count(*) from " + d.table).toInt(), stored);
        QCOMPARE(w->isVisible(), !closed);
        if (refused)
            QCOMPARE(hook.lastText(), d.refusal);
        if (!closed) {  // as it was
            QCOMPARE(titleOf(w), title + " *");
            QCOMPARE(d.memo(), refused ? QString("首付") : QString());
            QVERIFY(UnsavedChangesOf(w)->isModified());
        }
    }

    void closingWithoutEditsAsksNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("quote") << int(QuoteWindow);
        QTest::newRow("bill") << int(BillWindow);
        QTest::newRow("receipt") << int(ReceiptWindow);
    }
    void closingWithoutEditsAsksNothing()
    {
        QFETCH(int, kind);
        TestDataFile f;
        MessageBoxHook hook;
        Document d = open(Kind(kind), f.db());
        d.window->show();
        // Saved edits are no longer unsaved ones.
        d.editSaveable();
        hook.answerNext(QMessageBox::Save);
        d.newDocument();
        QCOMPARE(hook.texts(), QStringList{"单据已修改，是否保存？"});
        QCOMPARE(f.value("select count(*) from " + d.table).toInt(), 1);
        QVERIFY(!titleOf(d.window.get()).endsWith(" *"));
        hook.clear();
        QVERIFY(d.window->close());
        QCOMPARE(hook.shown().size(), 0);
    }

    void newDocumentAsksFirst_data() { closingWithoutEditsAsksNothing_data(); }
    void newDocumentAsksFirst()
    {
        QFETCH(int, kind);
        TestDataFile f;
        MessageBoxHook hook;
        Document d = open(Kind(kind), f.db());
        d.editRefused();
        hook.answerNext(QMessageBox::Cancel);
        d.newDocument();
        QCOMPARE(d.memo(), QString("首付"));
        hook.answerNext(QMessageBox::Discard);
        d.newDocument();
        QCOMPARE(d.memo(), QString());
        QCOMPARE(hook.texts(), QStringList({"单据已修改，是否保存？", "单据已修改，是否保存？"}));
        QVERIFY(!UnsavedChangesOf(d.window.get())->isModified());
    }

    void aStoredDocumentOpensUnmodified()
    {
        TestDataFile f;
        RunSql(f.db(), "insert into cqsalebill(FInterID,FEntryID,fbillno,fcs,fxinghao,fguige,fqty) "
                       "values(4,1,'XS0004','甲','YJV','3*95',3)");
        MessageBoxHook hook;
        TfrmSaleBill w(f.db(), 4);
        w.show();
        QVERIFY(!UnsavedChangesOf(&w)->isModified());
        QCOMPARE(UnsavedChangesOf(&w)->description(), QString("销售(送货)单 XS0004"));
        w.advgrid()->cells().setCell(DocCol::Qty, 1, "4");
        QVERIFY(UnsavedChangesOf(&w)->isModified());
        hook.answerNext(QMessageBox::Save);
        QVERIFY(w.close());
        QCOMPARE(f.value("select fqty from cqsalebill where FInterID=4").toDouble(), 4.0);
    }
};

QTEST_MAIN(TestUnsavedDocuments)
#include "test_unsaved_documents.moc"
