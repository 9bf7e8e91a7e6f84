// Balances of customers, contracts and invoice numbers on documents stored by
// plain inserts, through the library and through tandrel-cli.
#include "core/SqlUtil.h"
#include "sales/Balances.h"

#include <QTest>

#include "support/CliProcess.h"
#include "support/TestDataFile.h"

namespace {
struct Doc {
    const char *date;
    const char *customer;
    const char *contract;
    const char *invoice;
    double amount;
};

void addBill(const QSqlDatabase &db, int id, const Doc &d)
{
    RunSql(db,
           "insert into cqsalebill(FInterID,FEntryID,fbillno,FDate,fcs,fcontractno,fchepai,famount) "
           "values(?,1,?,?,?,?,?,?)",
           {id, QString("XS%1").arg(id), d.date, QString::fromUtf8(d.customer), QString::fromUtf8(d.contract),
            QString::fromUtf8(d.invoice), d.amount});
}

void addReceipt(const QSqlDatabase &db, int id, const Doc &d)
{
    RunSql(db,
           "insert into cqsaleshoukuan(finterid,fdate,fbillno,fcs,fcontractno,FInvoiceNo,famount) "
           "values(?,?,?,?,?,?,?)",
           {id, d.date, QString("SK%1").arg(id), QString::fromUtf8(d.customer), QString::fromUtf8(d.contract),
            QString::fromUtf8(d.invoice), d.amount});
}

// Bills and receipts of several customers; keys with quotes, "%" and "_",
// letter case that differs between bill and receipt, a receipt that names
// only the customer.
void addDocuments(const QSqlDatabase &db)
{
    // clang-format off
    const Doc bills[] = {
        {"2009-03-01", "华东电力", "HT-01", "FP-01", 1000.00},
        {"2009-03-05", "华东电力", "HT-01", "FP-02", 250.50},
        {"2009-03-07", "O'Neil Cable", "HT-'2", "FP-'3", 300.00},
        {"2009-03-08", "100%_电缆", "HT%_", "FP%_", 80.00},
        {"2009-03-09", "100XY电缆", "HTAB", "FPAB", 999.00},  // what an unescaped "%_" would also find
        {"2009-03-10", "ABC Wire", "ht-abc", "fp-abc", 120.00},
        {"2009-03-11", "", "", "", 55.00},
    };
    const Doc receipts[] = {
        {"2009-03-20", "华东电力", "", "", 500.00},
        {"2009-03-21", "O'Neil Cable", "HT-'2", "FP-'3", 100.00},
        {"2009-03-22", "100%_电缆", "HT%_", "FP%_", 80.00},
        {"2009-03-23", "abc wire", "HT-ABC", "FP-ABC", 20.00},
        {"2009-03-24", "", "", "", 5.00},
    };
    // clang-format on
    int id = 0;
    for (const Doc &d : bills)
        addBill(db, ++id, d);
    id = 0;
    for (const Doc &d : receipts)
        addReceipt(db, ++id, d);
}
}  // namespace

class TestBalances : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void amounts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("outstanding");
        QTest::addColumn<QString>("received");
        const int customer = 1, contract = 2, invoice = 3;
        QTest::newRow("customer: bills minus receipts") << customer << "华东电力" << "750.50" << "500.00";
        // The receipt names no contract or invoice: it pays only the customer.
        QTest::newRow("contract of that customer") << contract << "HT-01" << "1250.50" << "0.00";
        QTest::newRow("invoice of that customer") << invoice << "FP-02" << "250.50" << "0.00";
        QTest::newRow("customer with a quote") << customer << "O'Neil Cable" << "200.00" << "100.00";
        QTest::newRow("contract with a quote") << contract << "HT-'2" << "200.00" << "100.00";
        QTest::newRow("invoice with a quote") << invoice << "FP-'3" << "200.00" << "100.00";
        QTest::newRow("percent and underscore are plain") << customer << "100%_电缆" << "0.00" << "80.00";
        QTest::newRow("percent in a contract") << contract << "HT%_" << "0.00" << "80.00";
        QTest::newRow("letter case ignored: customer") << customer << "Abc Wire" << "100.00" << "20.00";
        QTest::newRow("letter case ignored: contract") << contract << "HT-abc" << "100.00" << "20.00";
        QTest::newRow("letter case ignored: invoice") << invoice << "FP-ABC" << "100.00" << "20.00";
        QTest::newRow("unknown key") << customer << "无此客户" << "0.00" << "0.00";
        QTest::newRow("blank customer") << customer << "" << "0" << "0";
        QTest::newRow("blank contract") << contract << "" << "0" << "0";
        QTest::newRow("blank invoice") << invoice << "" << "0" << "0";
        QTest::newRow("blanks only") << customer << "   " << "0" << "0";
        QTest::newRow("a key is not trimmed") << customer << " 华东电力" << "0.00" << "0.00";
    }
    // clang-format on
    void amounts()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, outstanding);
        QFETCH(QString, received);
        TestDataFile file;
        addDocuments(file.db());
        QCOMPARE(OutstandingAmount(file.db(), key, BalanceKind(kind)), outstanding);
        QCOMPARE(ReceivedAmount(file.db(), key, BalanceKind(kind)), received);

        // The grouped forms give the same texts.
        const KeyBalances some = BalancesOfKeys(file.db(), BalanceKind(kind), {key, "华东电力", "HT-01"});
        QCOMPARE(some.outstandingText(key), outstanding);
        QCOMPARE(some.receivedText(key), received);
        const KeyBalances all = AllBalances(file.db(), BalanceKind(kind));
        QCOMPARE(all.outstandingText(key), outstanding);
        QCOMPARE(all.receivedText(key), received);
    }

    // clang-format off
    void balanceBefore_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("contract");
        QTest::newRow("before everything") << "2009-01-01" << "0.00" << "0.00";
        // A document dated the day itself is not before it.
        QTest::newRow("first bill's day") << "2009-03-01" << "0.00" << "0.00";
        QTest::newRow("after the first bill") << "2009-03-02" << "1000.00" << "1000.00";
        QTest::newRow("two bills, receipt not yet") << "2009-03-20" << "1250.50" << "1250.50";
        QTest::newRow("after the receipt") << "2009-03-21" << "750.50" << "1250.50";
    }
    // clang-format on
    void balanceBefore()
    {
        QFETCH(QString, day);
        QFETCH(QString, customer);
        QFETCH(QString, contract);
        TestDataFile file;
        addDocuments(file.db());
        const QDate d = QDate::fromString(day, Qt::ISODate);
        QCOMPARE(CustomerBalanceBefore(file.db(), "华东电力", d), customer);
        QCOMPARE(ContractBalanceBefore(file.db(), "HT-01", d), contract);
    }

    // Receipts dated with a time of day still count as that day.
    void balanceBeforeWithTimes()
    {
        TestDataFile file;
        addBill(file.db(), 1, {"2009-03-31 18:30:00", "C", "K", "", 100});
        addBill(file.db(), 2, {"2009-04-01 00:00:00", "C", "K", "", 7});
        addReceipt(file.db(), 1, {"2009-03-31T09:00:00", "C", "K", "", 40});
        QCOMPARE(CustomerBalanceBefore(file.db(), "C", QDate(2009, 4, 1)), QString("60.00"));
        QCOMPARE(ContractBalanceBefore(file.db(), "K", QDate(2009, 3, 31)), QString("0.00"));
    }

    // More keys than one statement binds: every key still gets its own sums.
    void manyKeys()
    {
        TestDataFile file;
        DbTransaction tx(file.db());
        QStringList keys;
        for (int i = 1; i <= 950; ++i) {
            const QString c = QString("客户%1").arg(i);
            keys << c;
            addBill(file.db(), i, {"2009-01-01", c.toUtf8().constData(), "", "", double(i)});
            if (i % 2 == 0)
                addReceipt(file.db(), i, {"2009-01-02", c.toUtf8().constData(), "", "", 0.5});
        }
        tx.commit();
        const KeyBalances some = BalancesOfKeys(file.db(), BalanceKind::Customer, keys);
        const KeyBalances all = AllBalances(file.db(), BalanceKind::Customer);
        for (int i : {1, 2, 399, 400, 401, 800, 801, 950}) {
            const QString c = keys.at(i - 1);
            const QString expected = OutstandingAmount(file.db(), c, BalanceKind::Customer);
            QCOMPARE(expected, QString::number(i % 2 == 0 ? i - 0.5 : i, 'f', 2));
            QCOMPARE(some.outstandingText(c), expected);
            QCOMPARE(all.outstandingText(c), expected);
        }
    }

    // clang-format off
    void commandLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("output");
        QTest::newRow("customer") << "customer" << "华东电力" << "750.50\n500.00\n";
        QTest::newRow("contract") << "contract" << "HT-01" << "1250.50\n0.00\n";
        QTest::newRow("invoice") << "invoice" << "FP-'3" << "200.00\n100.00\n";
        QTest::newRow("customer with a quote") << "customer" << "O'Neil Cable" << "200.00\n100.00\n";
        QTest::newRow("percent and underscore") << "contract" << "HT%_" << "0.00\n80.00\n";
        QTest::newRow("blank key") << "customer" << "" << "0\n0\n";
        QTest::newRow("blank invoice") << "invoice" << " " << "0\n0\n";
    }
    // clang-format on
    void commandLine()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, output);
        TestDataFile file;
        addDocuments(file.db());
        const CliRun r = RunTandrelCli(file.cliArgs() + QStringList{"balance", kind, key});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, output);
    }

    void commandLineRefusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown kind") << QStringList{"balance", "supplier", "x"};
        QTest::newRow("no key") << QStringList{"balance", "customer"};
        QTest::newRow("two keys") << QStringList{"balance", "customer", "a", "b"};
    }
    void commandLineRefusesBadArguments()
    {
        QFETCH(QStringList, args);
        TestDataFile file;
        const CliRun r = RunTandrelCli(file.cliArgs() + args);
        QVERIFY(r.code != 0);
        QVERIFY(r.err.contains("balance customer|contract|invoice KEY"));
        QCOMPARE(r.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestBalances)
#include "test_balances.moc"
