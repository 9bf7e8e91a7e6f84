// Two programs on one data file edit the same customer, contact, material or
// product: the first save wins, the second is refused with a word and keeps
// what its user typed on screen; nothing of the first is lost.
#include "core/RowVersion.h"
#include "core/SqlUtil.h"
#include "costing/Materials.h"
#include "costing/ui/uniAddMaterial.h"
#include "crm/CustomerCredit.h"
#include "crm/ui/uniModCustomer.h"
#include "crm/ui/uniModLinker.h"
#include "platform/MessageBoxes.h"
#include "products/ProductCatalog.h"
#include "products/ui/uniAddGuige.h"
#include "support/TestDataFile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
// One kind of record: its stored row, its dialog and how the other program deletes it.
struct RecordKind {
    // table and key let the test query the stored row directly, while store inserts the record
    // under test with key value 2.
    QString table, key;
    std::function<void(const QSqlDatabase &)> store;  // stores record 2
    std::function<QDialog *(const QSqlDatabase &)> openDialog;
    std::function<QLineEdit *(QDialog *)> nameField;
    std::function<QPushButton *(QDialog *)> saveButton;
    std::function<void(const QSqlDatabase &)> deleteIt;
};

// Customer and contact share one path that differs only in the book and dialog class, and any name
// other than customer, contact or material falls through to the product setup.
RecordKind recordKind(const QString &name)
{
    if (name == "customer" || name == "contact") {
        const bool customer = name == "customer";
        const ClassBook &book = customer ? CustomerBook() : LinkerBook();
        const QString table = book.table;
        return {
            table,
            "FItemID",
            [table](const QSqlDatabase &db) {
                // Row 1 is a top-level parent (FParentID 0) and row 2 hangs under it, so every
                // dialog below is opened on parent 1 and record 2.
                RunSql(db, QString("insert into %1(FItemID,FParentID,FName,FHide,FIndex) values(1,0,'甲类',0,1),"
                                   "(2,1,'华能',0,1)")
                               .arg(table));
            },
            [customer](const QSqlDatabase &db) -> QDialog * {
                // The arguments 1 and 2 match the parent and record rows that store inserts.
                if (customer)
                    return new TfrmModCustomer(db, 1, 2);
                return new TfrmModLinker(db, 1, 2);
            },
            [](QDialog *d) { return qobject_cast<QLineEdit *>(static_cast<BookRecordDialog *>(d)->field("fname")); },
            [](QDialog *d) { return static_cast<BookRecordDialog *>(d)->saveButton(); },
            [&book](const QSqlDatabase &db) { DeleteBookMember(db, book, 2); }};
    }
    if (name == "material")
        return {"cqmaterial",
                "FItemID",
                [](const QSqlDatabase &db) {
                    // The material table gets the same layout: parent row 1 with record 2 beneath
                    // it, already priced at 72.5.
                    RunSql(db, "insert into cqmaterial(FItemID,FParentID,FName,FUnit,FPrice,FHide,FIndex) values"
                               "(1,0,'导体','',0,0,1),(2,1,'铜','公斤',72.5,0,1)");
                },
                [](const QSqlDatabase &db) -> QDialog * { return new TfrmAddMaterial(db, 1, 2); },
                [](QDialog *d) { return static_cast<TfrmAddMaterial *>(d)->edModel(); },
                [](QDialog *d) { return static_cast<TfrmAddMaterial *>(d)->okButton(); },
                [](const QSqlDatabase &db) { QVERIFY(DeleteMaterial(db, 2)); }};
    // Products are keyed by FModelID instead of FItemID, and record 2 sits in class 3, which
    // itself sits under class 1.
    return {"cqproduct",
            "FModelID",
            [](const QSqlDatabase &db) {
                // Class 3 has to exist before the product row refers to it, and the dialog below
                // is opened on class 3 with the same "YJV" value stored in FXinghao.
                RunSql(db, "insert into cqproductclass(FClassID,FParentID,FName,FHide,FIndex) values"
                           "(1,0,'电力电缆',0,1),(3,1,'YJV',0,1)");
                RunSql(db, "insert into cqproduct(FModelID,FClassID,FName,FXinghao,FGuige,FUnit,FHide,FIndex) "
                           "values(2,3,'电力电缆','YJV','3*95','米',0,1)");
            },
            [](const QSqlDatabase &db) -> QDialog * { return new TfrmAddGuige(db, 3, "YJV", 2); },
            [](QDialog *d) { return static_cast<TfrmAddGuige *>(d)->field(int(ProductField::Name)); },
            [](QDialog *d) { return static_cast<TfrmAddGuige *>(d)->okButton(); },
            [](const QSqlDatabase &db) { DeleteProduct(db, 2); }};
}
}  // namespace

class TestRecordsSavedElsewhere : public QObject {
    Q_OBJECT
private slots:
    // Each of the four kinds gets two rows, one where the other program saves first and one where
    // it deletes first, which makes eight cases.
    void secondSaveIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("deleted");
        for (const char *kind : {"customer", "contact", "material", "product"}) {
            QTest::newRow(QByteArray(kind) + " changed") << QString(kind) << false;
            QTest::newRow(QByteArray(kind) + " deleted") << QString(kind) << true;
        }
    }
    void secondSaveIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, deleted);
        const RecordKind k = recordKind(kind);
        TestDataFile f;
        // other connects to the same data file as f, so both connections work on the same rows.
        TfrmData other;  // the other clerk's program
        other.Connect(f.data().DataFile());
        k.store(f.db());
        // The hook collects message boxes so that the test can check their count and last text
        // without waiting on a user.
        MessageBoxHook hook;
        // Both dialogs are opened before either side changes anything, so both load the same
        // starting version of record 2.
        std::unique_ptr<QDialog> mine(k.openDialog(f.db())), theirs(k.openDialog(other.db()));

        if (deleted) {
            k.deleteIt(other.db());
        } else {
            // Their save runs first and must pass quietly, with no message box, which shows that
            // the refusal below comes only from the stale version.
            k.nameField(theirs.get())->setText("对方改的");
            k.saveButton(theirs.get())->click();
            QCOMPARE(theirs->result(), int(QDialog::Accepted));
            QCOMPARE(hook.shown().size(), 0);
        }
        // My save now starts from a version the other program has moved past or removed, so it
        // must be refused with the RecordChanged text, the dialog must stay open, and my typed
        // name must still be in the field.
        k.nameField(mine.get())->setText("我改的");
        k.saveButton(mine.get())->click();
        QCOMPARE(hook.lastText(), VersionTexts::RecordChanged);
        QVERIFY(mine->result() != QDialog::Accepted);
        QCOMPARE(k.nameField(mine.get())->text(), QString("我改的"));
        // None of my text reaches the table, in either the changed case or the deleted case.
        const auto rows = f.value(QString("select count(*) from %1 where FName='我改的'").arg(k.table)).toInt();
        QCOMPARE(rows, 0);
        // When the row was deleted the query returns an invalid QVariant, and that is what the
        // isValid comparison checks.
        const QVariant now = f.value(QString("select FName from %1 where %2=2").arg(k.table, k.key));
        QCOMPARE(now.isValid(), !deleted);
        if (!deleted) {
            QCOMPARE(now.toString(), QString("对方改的"));
            // A freshly stored row loads at version 0, as the last test shows, so their single
            // save leaves it at 1.
            QCOMPARE(StoredVersion(f.db(), k.table, k.key, 2), std::optional<int>(1));
        }
    }

    // A dialog opened after the other's save works on the new version, and
    // saving raises it each time.
    void reopenedSavesAgain_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"customer", "contact", "material", "product"})
            QTest::newRow(kind) << QString(kind);
    }
    void reopenedSavesAgain()
    {
        QFETCH(QString, kind);
        const RecordKind k = recordKind(kind);
        TestDataFile f;
        TfrmData other;
        other.Connect(f.data().DataFile());
        k.store(f.db());
        MessageBoxHook hook;
        for (int round = 1; round <= 3; ++round) {
            // Odd rounds use the other connection and even rounds use f. Each dialog is opened
            // after the previous save, so the stored version climbs 1, 2, 3 and matches the round
            // number.
            std::unique_ptr<QDialog> d(k.openDialog(round % 2 ? other.db() : f.db()));
            k.nameField(d.get())->setText(QString("第%1次").arg(round));
            k.saveButton(d.get())->click();
            QCOMPARE(d->result(), int(QDialog::Accepted));
            QCOMPARE(StoredVersion(f.db(), k.table, k.key, 2), std::optional<int>(round));
        }
        QCOMPARE(hook.shown().size(), 0);
    }

    // A price typed into the material list and the customer's credit terms
    // set by the command line are saves too: a dialog loaded before is behind.
    void listAndCommandSavesRaiseTheVersion()
    {
        TestDataFile f;
        recordKind("material").store(f.db());
        recordKind("customer").store(f.db());
        // m is loaded before the price change, so it holds the old version.
        MaterialFields m = LoadMaterial(f.db(), 2);
        // The list price change counts as a save, so the stale m that follows must be refused with
        // RecordChanged.
        QVERIFY(ChangeMaterialPrice(f.db(), 2, "80", "u", QDateTime(), "yyyy-MM-dd").accepted);
        QCOMPARE(SaveMaterial(f.db(), 2, m).message, VersionTexts::RecordChanged);
        // After a reload m carries price "80" and the current version, so saving it succeeds.
        m = LoadMaterial(f.db(), 2);
        QCOMPARE(m.price, QString("80"));
        QVERIFY(SaveMaterial(f.db(), 2, m).ok());

        // -1 only marks the value before LoadBookMember writes the loaded version, which must be 0
        // for a fresh row.
        int version = -1;
        BookRecord customer = LoadBookMember(f.db(), CustomerBook(), 2, &version);
        QCOMPARE(version, 0);
        // Setting the credit terms raises the customer's version, so the save with the earlier
        // version is refused and the stored credit limit stays "1000".
        QVERIFY(SaveCreditTerms(f.db(), 2, "1000", "30").ok());
        int id = 2;
        QCOMPARE(SaveBookMember(f.db(), CustomerBook(), &id, 1, customer, version).message,
                 VersionTexts::RecordChanged);
        QCOMPARE(f.value("select fcreditlimit from picuslink where FItemID=2").toString(), QString("1000"));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestRecordsSavedElsewhere)
#include "test_records_saved_elsewhere.moc"
