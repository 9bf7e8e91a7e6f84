#include "SalesFixture.h"
#include "core/SysParameters.h"
#include "core/uniData.h"
#include "sales/QuoteDocument.h"
#include "support/TestDataFile.h"
#include "support/TestStatements.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlRecord>
#include <QTest>
#include <QThread>

namespace {
LineCells quoteLine(const QString &name, const QString &model, const QString &spec, const QString &qty = "2",
                    const QString &price = "10.00")
{
    LineCells line(QuoteCol::Count);
    line.set(DocCol::Name, name);
    line.set(DocCol::Model, model);
    line.set(DocCol::Spec, spec);
    line.set(DocCol::Qty, qty);
    line.set(DocCol::Unit, "米");
    line.set(QuoteCol::Price, price);
    return line;
}

QuoteDocument newQuote(const QSqlDatabase &db, const QList<LineCells> &lines)
{
    QuoteDocument q;
    q.header.billNo = NextDocumentNumber(db, QuoteKind);
    q.header.customer = "甲公司";
    q.header.date = QDate(2026, 3, 14);
    q.header.validDate = QDate(2026, 3, 21);
    q.lines = lines;
    return q;
}

// Every stored quote row as one text, to prove a file unchanged.
QString quoteRows(const QSqlDatabase &db)
{
    QStringList rows;
    for (QSqlQuery q = RunSql(db, "select * from cqsalequote order by FInterID, FEntryID"); q.next();) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join('|');
    }
    return rows.join('\n');
}

QString counter(const TestDataFile &f)
{
    return f.value("select fparameter from pisysparameter where fname='单据编号(报价)'").toString();
}

// The second program of the concurrency test: saves count new quotes into
// the data file, starting when the go file appears.
int runSaver(const QString &home, const QString &location, int count, const QString &goFile)
{
    TfrmData data;
    data.Connect(location);
    LoadSysParas(data.db(), home, SysParas);
    while (!QFile::exists(goFile))
        QThread::msleep(5);
    for (int i = 0; i < count; ++i) {
        const QuoteSaveResult r = SaveQuote(data.db(), newQuote(data.db(), {quoteLine("电缆", "YJV", "3*95")}));
        if (!r.check.ok())
            return 3;
    }
    return 0;
}
}  // namespace

class TestQuoteDocument : public QObject {
    Q_OBJECT
private slots:
    void filledLines_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<bool>("filled");
        QTest::newRow("1: model") << "1"
                                  << ""
                                  << "YJV"
                                  << "" << true;
        QTest::newRow("1: specification") << "1"
                                          << ""
                                          << ""
                                          << "3*95" << true;
        QTest::newRow("1: name only") << "1"
                                      << "电缆"
                                      << ""
                                      << "" << false;
        QTest::newRow("1: blanks") << "1"
                                   << ""
                                   << "  "
                                   << " " << false;
        QTest::newRow("2: both") << "2"
                                 << ""
                                 << "YJV"
                                 << "3*95" << true;
        QTest::newRow("2: model only") << "2"
                                       << "电缆"
                                       << "YJV"
                                       << "" << false;
        QTest::newRow("3: name only") << "3"
                                      << "电缆"
                                      << ""
                                      << "" << true;
        QTest::newRow("3: nothing") << "3"
                                    << ""
                                    << ""
                                    << "" << false;
        QTest::newRow("other value: never") << "4"
                                            << "电缆"
                                            << "YJV"
                                            << "3*95" << false;
    }
    void filledLines()
    {
        QFETCH(QString, mode);
        QFETCH(QString, name);
        QFETCH(QString, model);
        QFETCH(QString, spec);
        QFETCH(bool, filled);
        QCOMPARE(IsFilledLine(quoteLine(name, model, spec), mode), filled);
    }

    void refusedSavesChangeNothing_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("billNo");
        QTest::addColumn<bool>("stored");  // edit the stored quote 1 instead of saving a new one
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        const int customer = int(DocumentField::Customer), number = int(DocumentField::BillNo),
                  lines = int(DocumentField::Lines);
        QTest::newRow("blank customer") << "  "
                                        << "" << false << "1" << SalesTexts::CustomerRequired << customer;
        QTest::newRow("customer before number") << ""
                                                << "" << true << "1" << SalesTexts::CustomerRequired << customer;
        QTest::newRow("blank number") << "甲公司"
                                      << " " << true << "1" << SalesTexts::BillNoRequired << number;
        QTest::newRow("number of another quote") << "甲公司"
                                                 << "BJ0002" << true << "1" << SalesTexts::BillNoUsed << number;
        QTest::newRow("number before lines") << "甲公司"
                                             << "BJ0002" << true << "2" << SalesTexts::BillNoUsed << number;
        QTest::newRow("a model without specification is no line")
            << "甲公司"
            << "" << false << "2" << SalesTexts::LinesRequired << lines;
        QTest::newRow("no line counts") << "甲公司"
                                        << "" << false << "9" << SalesTexts::LinesRequired << lines;
    }
    void refusedSavesChangeNothing()
    {
        QFETCH(QString, customer);
        QFETCH(QString, billNo);
        QFETCH(bool, stored);
        QFETCH(QString, mode);
        QFETCH(QString, message);
        QFETCH(int, field);
        TestDataFile f;
        SalesFixture::AddStoredQuoteLine(f.db(), {1, 1, "BJ0001", "2026-01-05", "甲公司", "YJV", "3*95", 1, 80, 58});
        SalesFixture::AddStoredQuoteLine(f.db(), {2, 1, "BJ0002", "2026-01-06", "乙公司", "YJV", "3*95", 1, 80, 58});
        const QString before = quoteRows(f.db());
        QuoteDocument q = newQuote(f.db(), {quoteLine("电缆", "YJV", ""), LineCells(QuoteCol::Count)});
        q.header.customer = customer;
        if (stored) {
            q.interId = 1;
            q.header.billNo = billNo;
        }
        TSysParas paras = SysParas;
        paras.RequiredFields = mode;
        const QuoteSaveResult r = SaveQuote(f.db(), q, paras);
        QCOMPARE(r.check.message, message);
        QCOMPARE(r.check.field, field);
        QCOMPARE(quoteRows(f.db()), before);
        QCOMPARE(counter(f), QString("0"));
    }

    void newQuoteDrawsIdNumberAndCounter()
    {
        TestDataFile f;
        SalesFixture::AddStoredQuoteLine(f.db(), {7, 1, "OLD7", "2026-01-05", "甲公司", "YJV", "3*95", 1, 80, 58});
        RunSql(f.db(), "update pisysparameter set fparameter='41' where fname='单据编号(报价)'");
        QuoteDocument q = newQuote(f.db(), {LineCells(QuoteCol::Count), quoteLine("电缆", "YJV", "3*95"),
                                            quoteLine("名称", "", ""), quoteLine("电缆", "VV", "4*25", "3", "")});
        q.header.billNo = "shown when opened";  // replaced by the number drawn when saved
        const QuoteSaveResult r = SaveQuote(f.db(), q);
        QVERIFY(r.check.ok());
        QCOMPARE(r.saved.interId, 8);
        QCOMPARE(r.saved.header.billNo, QString("BJ0042"));
        QCOMPARE(counter(f), QString("42"));
        // Unfilled lines are dropped; the others numbered from 1.
        QCOMPARE(r.saved.lines.size(), 2);
        QCOMPARE(r.saved.lines[0].at(DocCol::InterId), QString("8"));
        QCOMPARE(r.saved.lines[0].at(DocCol::EntryId), QString("1"));
        QCOMPARE(r.saved.lines[1].at(DocCol::EntryId), QString("2"));
        QCOMPARE(r.saved.lines[1].at(DocCol::Model), QString("VV"));
        QCOMPARE(JoinedRows(f.db(),
                            "select FEntryID, fxinghao, fbillno from cqsalequote where FInterID=8 order by FEntryID"),
                 QString("1:YJV:BJ0042,2:VV:BJ0042"));
    }

    void savingTwiceStoresOneQuote()
    {
        TestDataFile f;
        QuoteDocument q = newQuote(f.db(), {quoteLine("电缆", "YJV", "3*95"), quoteLine("电缆", "VV", "4*25")});
        QuoteSaveResult first = SaveQuote(f.db(), q);
        QVERIFY(first.check.ok());
        first.saved.lines.removeFirst();
        first.saved.lines[0].set(DocCol::Qty, "9");
        const QuoteSaveResult second = SaveQuote(f.db(), first.saved);
        QVERIFY(second.check.ok());
        QCOMPARE(second.saved.interId, first.saved.interId);
        QCOMPARE(second.saved.header.billNo, QString("BJ0001"));
        QCOMPARE(counter(f), QString("1"));
        QCOMPARE(f.value("select count(*) from cqsalequote").toInt(), 1);
        QCOMPARE(JoinedRows(f.db(), "select fqty, fxinghao, FEntryID from cqsalequote"), QString("9:VV:1"));
    }

    void textsAndNumbersComeBackAsSaved()
    {
        TestDataFile f;
        QuoteDocument q = newQuote(f.db(), {});
        q.header.customer = "  O'Brien \"电缆\" 😀 公司  ";
        q.header.contractNo = "HT-'1'";
        q.header.address = "路;drop table cqsalequote;--";
        q.header.invoiceNo = "FP01";
        q.header.memo = "备注\n第二行";
        q.header.challenge = " 对手 ";
        q.header.maker = "管理员";
        q.header.handler = "张敏";
        q.header.salesman = "王磊";
        LineCells line = quoteLine("电缆 'A'", " YJV ", "3*95+1*50", "3", "120.00");
        line.set(DocCol::Code, "DL'01");
        line.set(DocCol::Colour, "黑");
        line.set(DocCol::Pack, "木盘");
        line.set(QuoteCol::StructuralCost, "80.00");
        line.set(QuoteCol::PersonalCost, "100");
        line.set(QuoteCol::CostMargin, "20.00");
        line.set(QuoteCol::QuoteMargin, "16.67");
        line.set(QuoteCol::Amount, "360.00");
        line.set(QuoteCol::Profit, "60.00");
        line.set(QuoteCol::Company, "厂'家");
        line.set(QuoteCol::Description, "行备注");
        line.set(QuoteCol::MaterialPrice, " 铜:60.5,PVC:9.8 ");
        q.lines = {line, quoteLine("", "BV", "2.5", "", "")};
        const QuoteSaveResult r = SaveQuote(f.db(), q);
        QVERIFY(r.check.ok());

        TSysParas paras = SysParas;
        paras.QtyFormat = "0.000";
        paras.PriceFormat = "0.0";
        const QuoteDocument back = LoadQuote(f.db(), r.saved.interId, paras);
        QCOMPARE(back.interId, r.saved.interId);
        QCOMPARE(back.header.customer, QString("O'Brien \"电缆\" 😀 公司"));  // trimmed
        QCOMPARE(back.header.contractNo, QString("HT-'1'"));
        QCOMPARE(back.header.address, QString("路;drop table cqsalequote;--"));
        QCOMPARE(back.header.memo, QString("备注\n第二行"));
        QCOMPARE(back.header.challenge, QString("对手"));
        QCOMPARE(back.header.billNo, QString("BJ0001"));
        QCOMPARE(back.header.date, QDate(2026, 3, 14));
        QCOMPARE(back.header.validDate, QDate(2026, 3, 21));
        QCOMPARE(back.header.salesman, QString("王磊"));
        QCOMPARE(back.lines.size(), 2);
        const LineCells &l = back.lines[0];
        QCOMPARE(l.at(DocCol::InterId), QString::number(r.saved.interId));
        QCOMPARE(l.at(DocCol::EntryId), QString("1"));
        QCOMPARE(l.at(DocCol::Code), QString("DL'01"));
        QCOMPARE(l.at(DocCol::Name), QString("电缆 'A'"));
        QCOMPARE(l.at(DocCol::Model), QString(" YJV "));  // line texts as they stand
        // Numbers with their patterns: quantity, then costs, margins and price, then amount and profit.
        QCOMPARE(l.at(DocCol::Qty), QString("3.000"));
        QCOMPARE(l.at(QuoteCol::StructuralCost), QString("80.0"));
        QCOMPARE(l.at(QuoteCol::PersonalCost), QString("100.0"));
        QCOMPARE(l.at(QuoteCol::CostMargin), QString("20.0"));
        QCOMPARE(l.at(QuoteCol::Price), QString("120.0"));
        QCOMPARE(l.at(QuoteCol::QuoteMargin), QString("16.7"));
        QCOMPARE(l.at(QuoteCol::Amount), QString("360.00"));
        QCOMPARE(l.at(QuoteCol::Profit), QString("60.00"));
        QCOMPARE(l.at(QuoteCol::Company), QString("厂'家"));
        QCOMPARE(l.at(QuoteCol::MaterialPrice), QString("铜:60.5,PVC:9.8"));
        // Blank numbers are stored as 0 and come back empty.
        for (int col : {DocCol::Qty, QuoteCol::Price, QuoteCol::Amount, QuoteCol::PersonalCost})
            QCOMPARE(back.lines[1].at(col), QString());
    }

    void aFailurePartWayLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("new quote") << false;
        QTest::newRow("stored quote") << true;
    }
    void aFailurePartWayLeavesTheFileAsItWas()
    {
        QFETCH(bool, stored);
        TestDataFile f;
        QuoteDocument q = newQuote(f.db(), {quoteLine("电缆", "YJV", "3*95"), quoteLine("电缆", "VV", "4*25")});
        const QuoteSaveResult first = SaveQuote(f.db(), q);
        QVERIFY(first.check.ok());
        if (stored)
            q = first.saved;
        q.lines.append(quoteLine("电缆", "BAD", "1"));
        RefuseWrites(f.db(), "refuse", "before insert on cqsalequote", "new.fxinghao='BAD'");
        const QString before = quoteRows(f.db());
        QVERIFY_THROWS_EXCEPTION(DbError, SaveQuote(f.db(), q));
        QCOMPARE(quoteRows(f.db()), before);
        QCOMPARE(counter(f), QString("1"));
        // The connection is usable again: nothing is left open.
        DropTestTrigger(f.db(), "refuse", "cqsalequote");
        QVERIFY(SaveQuote(f.db(), q).check.ok());
    }

    void aCellThatIsNoNumberStopsTheSave()
    {
        TestDataFile f;
        LineCells bad = quoteLine("电缆", "VV", "4*25");
        bad.set(QuoteCol::Profit, "12x");
        const QuoteDocument q = newQuote(f.db(), {quoteLine("电缆", "YJV", "3*95"), bad});
        try {
            SaveQuote(f.db(), q);
            QFAIL("saved");
        } catch (const AppError &e) {
            QVERIFY(e.message().contains("第2行"));
            QVERIFY(e.message().contains("利润"));
        }
        QCOMPARE(f.value("select count(*) from cqsalequote").toInt(), 0);
        QCOMPARE(counter(f), QString("0"));
    }

    // What a window's cell rules refuse, a save refuses too (a document that
    // comes from elsewhere than the window): a line's figure beyond its bound,
    // or a total beyond the amount's. Nothing is stored.
    void figuresBeyondTheirBoundsStopTheSave_data()
    {
        QTest::addColumn<QList<LineCells>>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity") << QList<LineCells>{quoteLine("电缆", "YJV", "3*95", "1e10", "1.00")}
                                  << "第1行的【数量】超出范围：不能超过 999,999,999。没有保存。";
        LineCells amount = quoteLine("电缆", "VV", "4*25", "1", "1.00");
        amount.set(QuoteCol::Amount, "1e12");
        QTest::newRow("amount") << QList<LineCells>{quoteLine("电缆", "YJV", "3*95"), amount}
                                << "第2行的【金额】超出范围：不能超过 999,999,999,999.99。没有保存。";
        LineCells big = quoteLine("电缆", "YJV", "3*95", "1000", "900000000");
        big.set(QuoteCol::Amount, "900000000000.00");
        QTest::newRow("total") << QList<LineCells>{big, big}
                               << "单据的【合计金额】超出范围：不能超过 999,999,999,999.99。没有保存。";
    }
    void figuresBeyondTheirBoundsStopTheSave()
    {
        QFETCH(QList<LineCells>, lines);
        QFETCH(QString, message);
        TestDataFile f;
        try {
            SaveQuote(f.db(), newQuote(f.db(), lines));
            QFAIL("saved");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(f.value("select count(*) from cqsalequote").toInt(), 0);
        QCOMPARE(counter(f), QString("0"));
    }

    void aDrawnNumberInUseIsRefused()
    {
        // After the counters were reset the next number may be taken already.
        TestDataFile f;
        SalesFixture::AddStoredQuoteLine(f.db(), {1, 1, "BJ0001", "2026-01-05", "甲公司", "YJV", "3*95", 1, 80, 58});
        const QString before = quoteRows(f.db());
        const QuoteSaveResult r = SaveQuote(f.db(), newQuote(f.db(), {quoteLine("电缆", "YJV", "3*95")}));
        QCOMPARE(r.check.message, SalesTexts::BillNoUsed);
        QCOMPARE(quoteRows(f.db()), before);
        QCOMPARE(counter(f), QString("0"));
    }

    void loadingAQuoteThatIsGone()
    {
        TestDataFile f;
        QVERIFY_THROWS_EXCEPTION(AppError, LoadQuote(f.db(), 5));
    }

    void twoProgramsSavingAtOnceDrawDifferentIdsAndNumbers()
    {
        TestDataFile f;
        constexpr int kEach = 30;
        const QString go = f.path("go");
        QList<QProcess *> savers;
        for (int i = 0; i < 2; ++i) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QUOTE_SAVER_HOME", f.home());
            env.insert("QUOTE_SAVER_DATA", f.location());
            env.insert("QUOTE_SAVER_COUNT", QString::number(kEach));
            env.insert("QUOTE_SAVER_GO", go);
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(p->waitForStarted());
            savers << p;
        }
        QThread::msleep(300);
        QFile(go).open(QIODevice::WriteOnly);
        for (QProcess *p : savers) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
        }
        QSet<int> ids;
        QSet<QString> numbers;
        for (QSqlQuery q = RunSql(f.db(), "select FInterID, fbillno from cqsalequote"); q.next();) {
            ids << q.value(0).toInt();
            numbers << q.value(1).toString();
        }
        QCOMPARE(ids.size(), 2 * kEach);
        QCOMPARE(numbers.size(), 2 * kEach);
        QCOMPARE(counter(f), QString::number(2 * kEach));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("QUOTE_SAVER_HOME")) {
        QCoreApplication app(argc, argv);
        return runSaver(qEnvironmentVariable("QUOTE_SAVER_HOME"), qEnvironmentVariable("QUOTE_SAVER_DATA"),
                        qEnvironmentVariableIntValue("QUOTE_SAVER_COUNT"), qEnvironmentVariable("QUOTE_SAVER_GO"));
    }
    QCoreApplication app(argc, argv);
    TestQuoteDocument test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_quote_document.moc"
