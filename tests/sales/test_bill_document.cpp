// Loading and saving delivery bills: profits, the personal cost filled on
// save, the checks, one transaction with the delivered quantities, and bills
// made from contract quote lines.
#include "core/SqlUtil.h"
#include "platform/GridCells.h"
#include "sales/BillDocument.h"
#include "sales/QuoteImportList.h"

#include <QTest>

#include "support/TestDataFile.h"
#include "support/TestStatements.h"

namespace {
LineCells line(const QString &model, const QString &spec, const QString &qty, const QString &price,
               const QString &cost = {}, const QString &received = {})
{
    LineCells l(BillCol::Count);
    l.set(DocCol::Name, "电力电缆");
    l.set(DocCol::Model, model);
    l.set(DocCol::Spec, spec);
    l.set(DocCol::Qty, qty);
    l.set(DocCol::Unit, "米");
    l.set(BillCol::Price, price);
    const double amount = qty.toDouble() * price.toDouble();
    l.set(BillCol::Amount, QString::number(amount, 'f', 2));
    l.set(BillCol::PersonalCost, cost);
    l.set(BillCol::ProfitReceived, received);
    return l;
}

BillDocument bill(const QList<LineCells> &lines, const QString &customer = "华东电力")
{
    BillDocument b;
    b.header.customer = customer;
    b.header.billNo = "XS0001";
    b.header.date = QDate(2009, 3, 20);
    b.header.invoicing = InvoicedState;
    b.lines = lines;
    return b;
}

TSysParas paras(const QString &autoCost = "0")
{
    TSysParas p = SysParas;
    p.QtyFormat = p.PriceFormat = "0.00";
    p.RequiredFields = "1";
    p.BillAutoPersonalCost = autoCost;
    p.BillPrefix = "XS";
    return p;
}

BillDocument saved(const QSqlDatabase &db, const BillDocument &b, const TSysParas &p = paras())
{
    const BillSaveResult r = SaveBill(db, b, p);
    if (!r.check.ok())
        qWarning("refused: %s", qPrintable(r.check.message));
    return r.saved;
}

void addQuoteLine(const QSqlDatabase &db, int id, int entry, double qty, double outQty = 0)
{
    RunSql(
        db,
        "insert into cqsalequote(FInterID,FEntryID,fbillno,FDate,fcs,fcontractno,faddress,fchepai,fzhidan,"
        "fjingshou,fyewuyuan,fmemo,fbianma,FName,fxinghao,fguige,fcolor,fpack,fqty,funit,fprice,fcompany,"
        "fdescription,FGRCB,FOutQty) values(?,?,?,'2009-03-02','华东电力','HT-01','江北工地','FP-9','李','王','张',"
        "'急',?,'电力电缆','YJV',?,'黑','木盘',?,'米',12.5,'远东','分两批',8.5,?)",
        {id, entry, QString("BJ%1").arg(id), QString("DL%1").arg(entry), QString("3*%1").arg(entry * 10), qty, outQty});
}

double outQty(const TestDataFile &file, int id, int entry)
{
    return file.value("select FOutQty from cqsalequote where FInterID=? and FEntryID=?", {id, entry}).toDouble();
}
}  // namespace

class TestBillDocument : public QObject {
    Q_OBJECT
private slots:
    // Quantity 10, price 12.5, personal cost 10: profit 25; 15 received
    // leaves 10 not received.
    void profits()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        const BillDocument first = saved(db, bill({line("YJV", "3*95", "10", "12.5", "10")}));
        QVERIFY(first.interId > 0);
        BillDocument loaded = LoadBill(db, first.interId, paras());
        QCOMPARE(loaded.lines.at(0).at(BillCol::Profit), QString("25.00"));
        QCOMPARE(loaded.lines.at(0).at(BillCol::ProfitReceived), QString("0.00"));
        QCOMPARE(loaded.lines.at(0).at(BillCol::ProfitOpen), QString("25.00"));
        loaded.lines[0].set(BillCol::ProfitReceived, "15");
        saved(db, loaded);
        loaded = LoadBill(db, first.interId, paras());
        QCOMPARE(loaded.lines.at(0).at(BillCol::ProfitOpen), QString("10.00"));
        QCOMPARE(file.value("select FLR from cqsalebill").toDouble(), 25.0);
        QCOMPARE(file.value("select FWSLR from cqsalebill").toDouble(), 10.0);
    }

    // Loading follows the stored price, cost and quantity, whoever changed them.
    void loadRecomputesProfits()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        RunSql(db, "insert into cqsalebill(FInterID,FEntryID,fbillno,fcs,fqty,fprice,FGRCB,FYSLR,FLR,FWSLR,"
                   "FQuoteInterID,FQuoteEntryID,finvoice) values(7,1,'XS7','C',4,10,7.5,3,999,999,2,5,'已出货没开票')");
        const BillDocument b = LoadBill(db, 7, paras());
        QCOMPARE(b.interId, 7);
        QCOMPARE(b.header.invoicing, QString("已出货没开票"));
        const QStringList expected = {"7", "1", "",  "",  "",     "",      "",     "",     "4.00", "", "10.00", "0.00",
                                      "",  "",  "2", "5", "7.50", "10.00", "3.00", "7.00", "",     "", "",      ""};
        for (int c = 1; c <= BillCol::Count; ++c)
            QCOMPARE(b.lines.at(0).at(c), expected.at(c - 1));
        QCOMPARE(file.value("select FLR from cqsalebill").toDouble(), 10.0);
        QVERIFY_THROWS_EXCEPTION(AppError, LoadBill(db, 8, paras()));
    }

    // With 送货单自动填写个人成本 = "1" a cost that reads "0" (or blank) is
    // stored as the price; "0.00" is a cost the user typed.
    void autoPersonalCost_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("profit");
        // clang-format off
        QTest::newRow("blank") << "1" << "" << "12.5" << 0.0;
        QTest::newRow("0") << "1" << " 0 " << "12.5" << 0.0;
        QTest::newRow("0.00 stays") << "1" << "0.00" << "0.00" << 125.0;
        QTest::newRow("a cost stays") << "1" << "10" << "10" << 25.0;
        QTest::newRow("switched off") << "0" << "" << "" << 125.0;
        // clang-format on
    }

    void autoPersonalCost()
    {
        QFETCH(QString, setting);
        QFETCH(QString, cost);
        QFETCH(QString, stored);
        QFETCH(double, profit);
        TestDataFile file;
        const BillDocument b = saved(file.db(), bill({line("YJV", "3*95", "10", "12.5", cost)}), paras(setting));
        QCOMPARE(b.lines.at(0).at(BillCol::PersonalCost), stored);
        QCOMPARE(file.value("select FLR from cqsalebill").toDouble(), profit);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("billNo");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        // clang-format off
        QTest::newRow("no customer") << " " << "XS0009" << true << "必须输入【客户名称】！" << int(DocumentField::Customer);
        QTest::newRow("no number") << "C" << "" << true << "必须输入【单号】！" << int(DocumentField::BillNo);
        QTest::newRow("number of another bill")
            << "C" << "XS0001" << true << "单号已被使用。单号不允许重复，请更改！" << int(DocumentField::BillNo);
        QTest::newRow("no line") << "C" << "XS0009" << false << "必须在表格至少录入一个产品！" << int(DocumentField::Lines);
        // clang-format on
    }

    // The checks of a stored bill being saved again; nothing changes.
    void checks()
    {
        QFETCH(QString, customer);
        QFETCH(QString, billNo);
        QFETCH(bool, lines);
        QFETCH(QString, message);
        QFETCH(int, field);
        TestDataFile file;
        const QSqlDatabase db = file.db();
        saved(db, bill({line("YJV", "3*95", "1", "2")}));  // XS0001
        BillDocument second = saved(db, bill({line("VV", "2*4", "1", "2")}));
        QCOMPARE(second.header.billNo, QString("XS0002"));
        second.header.customer = customer;
        second.header.billNo = billNo;
        if (!lines)
            second.lines = {line("", "", "5", "5")};
        const BillSaveResult r = SaveBill(db, second, paras());
        QCOMPARE(r.check.message, message);
        QCOMPARE(r.check.field, field);
        QCOMPARE(file.value("select fbillno from cqsalebill where FInterID=?", {second.interId}).toString(),
                 QString("XS0002"));
    }

    // A new bill draws its number and id when saved; saving it again keeps them.
    void newBillSavedTwice()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        RunSql(db, "update pisysparameter set fparameter='41' where FName='单据编号'");
        BillDocument b = bill({line("YJV", "3*95", "1", "2"), line("", "", "", ""), line("VV", "2*4", "3", "4")});
        b.header.billNo = "shown before";
        const BillDocument first = saved(db, b);
        QCOMPARE(first.header.billNo, QString("XS0042"));
        QCOMPARE(first.lines.size(), 2);
        QCOMPARE(first.lines.at(1).at(DocCol::EntryId), QString("2"));
        const BillDocument again = saved(db, first);
        QCOMPARE(again.interId, first.interId);
        QCOMPARE(file.value("select count(*) from cqsalebill").toInt(), 2);
        QCOMPARE(file.value("select count(distinct FInterID) from cqsalebill").toInt(), 1);
        QCOMPARE(file.value("select fparameter from pisysparameter where FName='单据编号'").toString(), QString("42"));
        QCOMPARE(file.value("select finvoice from cqsalebill").toString(), InvoicedState);
    }

    // Texts are stored as typed, quotes and characters outside GBK included.
    void textsAsTyped()
    {
        TestDataFile file;
        BillDocument b = bill({line("YJV'22", "3*95 \"B\"", "1", "2")}, "O'Neil 𠀀 Cable");
        b.header.memo = "'; drop table cqsalebill; --";
        b.lines[0].set(BillCol::Description, "a'b");
        const BillDocument s = saved(file.db(), b);
        const BillDocument loaded = LoadBill(file.db(), s.interId, paras());
        QCOMPARE(loaded.header.customer, QString("O'Neil 𠀀 Cable"));
        QCOMPARE(loaded.header.memo, b.header.memo);
        QCOMPARE(loaded.lines.at(0).at(DocCol::Model), QString("YJV'22"));
        QCOMPARE(loaded.lines.at(0).at(DocCol::Spec), QString("3*95 \"B\""));
        QCOMPARE(loaded.lines.at(0).at(BillCol::Description), QString("a'b"));
    }

    // A save that fails part-way, at its last step, leaves everything as it was.
    void failedSaveChangesNothing()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        addQuoteLine(db, 1, 1, 100);
        BillDocument b = bill({line("YJV", "3*95", "10", "12.5")});
        b.lines[0].set(BillCol::QuoteInterId, "1");
        b.lines[0].set(BillCol::QuoteEntryId, "1");
        RefuseWrites(db, "refuse", "before update of FOutQty on cqsalequote");
        QVERIFY_THROWS_EXCEPTION(DbError, SaveBill(db, b, paras()));
        QCOMPARE(file.value("select count(*) from cqsalebill").toInt(), 0);
        QCOMPARE(file.value("select fparameter from pisysparameter where FName='单据编号'").toString(), QString("0"));
        QCOMPARE(outQty(file, 1, 1), 0.0);
    }

    // A bill made from the import of two quote lines of one quote.
    void billFromQuoteLines()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        addQuoteLine(db, 1, 1, 100, 40);
        addQuoteLine(db, 1, 2, 8);
        const BillDocument b = BillFromQuoteLines(db, {{1, 2}, {9, 9}, {1, 1}}, paras());
        QCOMPARE(b.header.customer, QString("华东电力"));
        QCOMPARE(b.header.contractNo, QString("HT-01"));
        QCOMPARE(b.header.address, QString("江北工地"));
        QCOMPARE(b.header.invoiceNo, QString("FP-9"));
        QCOMPARE(b.header.memo, QString("急"));
        QCOMPARE(b.header.maker + b.header.handler + b.header.salesman, QString("李王张"));
        QCOMPARE(b.lines.size(), 2);
        const QStringList expected = {"",      "",   "DL1",   "电力电缆", "YJV",  "3*10",   "黑", "木盘",
                                      "60.00", "米", "12.50", "750.00",   "远东", "分两批", "1",  "1",
                                      "8.5",   "",   "",      "",         "",     "",       "",   ""};
        for (int c = 1; c <= BillCol::Count; ++c)
            QCOMPARE(b.lines.at(1).at(c), expected.at(c - 1));
        QCOMPARE(b.lines.at(0).at(DocCol::Qty), QString("8.00"));
    }

    // Importing 60 of a quote line of 100 that bills already deliver 40 of:
    // saving makes it 100 and it leaves the import list; deleting the bills
    // that delivered it sets it back to 0.
    void importSaveDelete()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        addQuoteLine(db, 1, 1, 100);
        BillDocument earlier = bill({line("YJV", "3*10", "40", "12.5")});
        earlier.lines[0].set(BillCol::QuoteInterId, "1");
        earlier.lines[0].set(BillCol::QuoteEntryId, "1");
        earlier = saved(db, earlier);
        QCOMPARE(outQty(file, 1, 1), 40.0);

        const BillDocument imported = BillFromQuoteLines(db, {{1, 1}}, paras());
        QCOMPARE(imported.lines.at(0).at(DocCol::Qty), QString("60.00"));
        BillDocument b = imported;
        b.header.billNo = "XS0099";
        b.header.date = QDate(2009, 3, 21);
        const BillDocument s = saved(db, b);
        QCOMPARE(outQty(file, 1, 1), 100.0);
        GridCells list;
        FillQuoteImportList(db, list, {"", QDate(2009, 3, 1), QDate(2009, 3, 31)}, paras());
        QCOMPARE(list.cell(ImportCol::InterId, 1), QString());

        DeleteBill(db, s.interId);
        QCOMPARE(outQty(file, 1, 1), 40.0);
        DeleteBill(db, earlier.interId);
        QCOMPARE(outQty(file, 1, 1), 0.0);
    }

    // Editing a stored bill: a line moved to another quote line returns the
    // first line's quantity.
    void relinkedLine()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        addQuoteLine(db, 1, 1, 100);
        addQuoteLine(db, 1, 2, 100);
        BillDocument b = BillFromQuoteLines(db, {{1, 1}, {1, 2}}, paras());
        b.header.billNo = "XS0001";
        b.header.date = QDate(2009, 3, 20);
        b = saved(db, b);
        QCOMPARE(outQty(file, 1, 1) + outQty(file, 1, 2), 200.0);
        b.lines.removeFirst();
        b.lines[0].set(DocCol::Qty, "30");
        saved(db, b);
        QCOMPARE(outQty(file, 1, 1), 0.0);
        QCOMPARE(outQty(file, 1, 2), 30.0);
    }

    void billsNumbered()
    {
        TestDataFile file;
        RunSql(file.db(), "insert into cqsalebill(FInterID,FEntryID,fbillno) values(3,1,'A'),(3,2,'A'),(1,1,'A'),"
                          "(2,1,'B')");
        QCOMPARE(BillsNumbered(file.db(), "A"), (QList<int>{1, 3}));
        QCOMPARE(BillsNumbered(file.db(), "C"), QList<int>{});
    }
};

QTEST_GUILESS_MAIN(TestBillDocument)
#include "test_bill_document.moc"
