// The statistics built on documents stored by plain inserts: periods, the
// condition box, the variants' columns and groups, balances per contract and
// invoice number, the receivables page, the quote cost copy and its day.
#include "platform/Clock.h"
#include "sales/Balances.h"
#include "statistics/BuildStatistic.h"
#include "statistics/StatFill.h"

#include <QTest>

#include "StatFixture.h"
#include "support/TestDataFile.h"

namespace {
StatConditions period(const QString &from, const QString &to, const QString &customer = {})
{
    return {QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate), customer, {}};
}

std::unique_ptr<GridCells> build(const TestDataFile &file, StatView view, const StatConditions &c,
                                 const StatFormats &f = {})
{
    auto g = std::make_unique<GridCells>();
    BuildStatistic(file.db(), view, c, f, *g);
    return g;
}

// Column col of every row that is not a subtotal or separator row.
QStringList column(const GridCells &g, int col)
{
    QStringList t;
    for (int r = 1; r <= g.rowCount(); ++r)
        if (!g.cell(0, r).isEmpty())
            t << g.cell(col, r);
    return t;
}

QStringList footer(const GridCells &g)
{
    QStringList t;
    for (int c = 1; c <= g.columnCount(); ++c)
        t << g.cell(c, GridCells::FooterRow);
    return t;
}

// Customers whose names hold the characters a filter could take for wildcards or quotes.
void addCustomers(const QSqlDatabase &db)
{
    const char *names[] = {"O'Neil电缆", "100%电缆", "100X电缆", "A_B线缆", "AXB线缆", "Abc Wire"};
    int id = 0;
    for (const char *n : names) {
        ++id;
        AddBillLine(db, id, 1, "2009-03-10", QString::fromUtf8(n), 1, 10 * id);
        AddReceipt(db, id, "2009-03-11", QString::fromUtf8(n), id);
        InsertRow(db, "picuslink", {{"FParentID", 1}, {"FName", QString::fromUtf8(n)}, {"FHide", 0}});
    }
}
}  // namespace

class TestStatistics : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetTodayForTesting(QDate()); }

    // Both days of the period are counted, whole days, a time of day too.
    // clang-format off
    void periodIncludesBothDays_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("col");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("records") << int(StatView::Records) << 3 << QStringList{"2009-03-01", "2009-03-31", "2009-03-31"};
        QTest::newRow("by customer") << int(StatView::ByCustomer) << 2 << QStringList{"3.00"};
        QTest::newRow("by product") << int(StatView::ByProduct) << 4 << QStringList{"3.00"};
        QTest::newRow("receipts") << int(StatView::Receipts) << 3 << QStringList{"2009-03-01", "2009-03-31", "2009-03-31", ""};
    }
    // clang-format on
    void periodIncludesBothDays()
    {
        QFETCH(int, view);
        QFETCH(int, col);
        QFETCH(QStringList, values);
        TestDataFile file;
        const char *days[] = {"2009-02-28", "2009-03-01", "2009-03-31", "2009-03-31 23:59:00", "2009-04-01"};
        int id = 0;
        for (const char *d : days) {
            ++id;
            AddBillLine(file.db(), id, 1, d, "甲", 1, 1);
            AddReceipt(file.db(), id, d, "甲", 1);
        }
        const auto built = build(file, StatView(view), period("2009-03-01", "2009-03-31"));
        const GridCells &g = *built;
        QStringList got = column(g, col);
        if (StatView(view) == StatView::Receipts) {  // the stored texts; one empty row more
            for (QString &t : got)
                t = t.left(10);
            got << g.cell(col, g.rowCount());
        }
        QCOMPARE(got, values);
    }

    // A period that holds every dated line counts each of them once, and a
    // line without a date still stays out, as in any other period.
    void periodHoldingEveryLine_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("col");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("records") << int(StatView::Records) << 3 << QStringList{"2009-03-01", "2009-03-31"};
        QTest::newRow("by customer") << int(StatView::ByCustomer) << 2 << QStringList{"2.00"};
        QTest::newRow("customer and product") << int(StatView::ByCustomerProduct) << 6 << QStringList{"2.00"};
    }
    void periodHoldingEveryLine()
    {
        QFETCH(int, view);
        QFETCH(int, col);
        QFETCH(QStringList, values);
        TestDataFile file;
        AddBillLine(file.db(), 1, 1, "2009-03-01", "甲", 1, 1);
        AddBillLine(file.db(), 2, 1, "2009-03-31", "甲", 1, 1);
        const StatConditions periods[] = {period("2000-01-01", "2030-12-31"), period("2009-03-01", "2009-03-31")};
        for (const StatConditions &c : periods)
            QCOMPARE(column(*build(file, StatView(view), c), col), values);
        AddBillLine(file.db(), 3, 1, QString(), "甲", 1, 1);
        InsertRow(file.db(), "cqsalebill", {{"FInterID", 4}, {"FEntryID", 1}, {"fcs", "甲"}, {"fqty", 5}});
        for (const StatConditions &c : periods)
            QCOMPARE(column(*build(file, StatView(view), c), col), values);
    }

    // The condition box finds its text as typed, anywhere in the name; a quote,
    // "%" or "_" is an ordinary character and never breaks the statement.
    // clang-format off
    void customerFilterIsLiteral_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("customers");
        QTest::newRow("quote") << "'" << QStringList{"O'Neil电缆"};
        QTest::newRow("percent") << "%" << QStringList{"100%电缆"};
        QTest::newRow("underscore") << "A_B" << QStringList{"A_B线缆"};
        QTest::newRow("part of a name") << "电缆" << QStringList{"100%电缆", "100X电缆", "O'Neil电缆"};
        QTest::newRow("letter case") << "abc" << QStringList{"Abc Wire"};
        QTest::newRow("blanks around") << "  X电 " << QStringList{"100X电缆"};
        QTest::newRow("nothing matches") << "\\" << QStringList{};
        QTest::newRow("empty: everyone")
            << "" << QStringList{"100%电缆", "100X电缆", "AXB线缆", "A_B线缆", "Abc Wire", "O'Neil电缆"};
    }
    // clang-format on
    void customerFilterIsLiteral()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, customers);
        TestDataFile file;
        addCustomers(file.db());
        const StatConditions c = period("2009-03-01", "2009-03-31", text);
        const struct {
            StatView view;
            int col;
        } views[] = {{StatView::Records, 6},  {StatView::ByCustomer, 1},          {StatView::ByCustomerProduct, 2},
                     {StatView::Receipts, 4}, {StatView::ReceivablesCustomer, 1}, {StatView::Aging, 1}};
        for (const auto &v : views) {
            QStringList got = column(*build(file, v.view, c), v.col);
            got.removeAll(QString());
            got.sort();
            QCOMPARE(got, customers);
        }
    }

    // Columns 8 and 9 count every document of the contract, whoever it belongs to.
    void contractBalancesAcrossCustomers()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        AddBillLine(db, 1, 1, "2009-01-05", "甲", 10, 100, 80, {{"fcontractno", "HT-1"}});
        AddBillLine(db, 1, 2, "2009-01-05", "甲", 1, 50, 50, {{"fcontractno", "HT-1"}});
        AddBillLine(db, 2, 1, "2009-02-05", "乙", 2, 100, 90, {{"fcontractno", "HT-1"}});
        AddBillLine(db, 3, 1, "2009-02-06", "乙", 1, 30, 10, {{"fcontractno", ""}});
        AddReceipt(db, 1, "2009-03-01", "甲", 600, {{"fcontractno", "HT-1"}});
        AddReceipt(db, 2, "2009-03-02", "乙", 999, {{"fcontractno", ""}});
        // The dates play no part in this summary.
        const auto built = build(file, StatView::ByCustomerContract, period("2020-01-01", "2020-01-31"));
        const GridCells &g = *built;
        // clang-format off
        const QStringList expected = {
            "1|乙|乙||30.00|20.00|0.00|20.00|0.00|0.00",
            "2|乙||HT-1|200.00|20.00|0.00|20.00|600.00|650.00",
            "||客户小计||230.00|40.00||40.00||",  // a zero sum stays empty
            "4|甲|甲|HT-1|1050.00|200.00|0.00|200.00|600.00|650.00",
            "||客户小计||1050.00|200.00||200.00||",
        };
        // clang-format on
        QStringList rows;
        for (int r = 1; r <= g.rowCount(); ++r)
            rows << RowTexts(g, r, true).join('|');
        QCOMPARE(rows, expected);
        QCOMPARE(footer(g),
                 (QStringList{"", "所有合计", "", "1280.00", "240.00", "0.00", "240.00", "1200.00", "1300.00"}));
        QCOMPARE(g.background(5, 3), SubtotalColor);
        QCOMPARE(OutstandingAmount(db, "HT-1", BalanceKind::Contract), QString("650.00"));
    }

    void invoiceBalances()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        AddBillLine(db, 1, 1, "2009-01-05", "甲", 1, 100, 0, {{"fchepai", "FP-9"}});
        AddBillLine(db, 2, 1, "2009-01-06", "乙", 1, 50, 0, {{"fchepai", "fp-9"}});
        AddReceipt(db, 1, "2009-01-07", "丙", 120, {{"FInvoiceNo", "FP-9"}});
        const auto built = build(file, StatView::ByCustomerInvoice, period("2009-01-01", "2009-01-31"));
        const GridCells &g = *built;
        QCOMPARE(column(g, 3), (QStringList{"fp-9", "FP-9"}));
        QCOMPARE(column(g, 8), (QStringList{"120.00", "120.00"}));
        QCOMPARE(column(g, 9), (QStringList{"30.00", "30.00"}));
    }

    // Products grouped with their customers: the key is name, model and
    // specification; the product's texts show on the group's first row only.
    void productThenCustomer()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        const QVariantMap yjv{{"fname", "电力电缆"}, {"fxinghao", "YJV"}, {"fguige", "3*95"}, {"funit", "米"}};
        const QVariantMap yjv22{{"fname", "电力电缆"}, {"fxinghao", "YJV22"}, {"fguige", "3*95"}, {"funit", "米"}};
        AddBillLine(db, 1, 1, "2009-01-05", "甲", 100, 2, 1.5, yjv);
        AddBillLine(db, 2, 1, "2009-01-06", "乙", 50, 2, 1, yjv);
        AddBillLine(db, 3, 1, "2009-01-07", "甲", 10, 3, 2, yjv22);
        const auto built = build(file, StatView::ByProductCustomer, period("2009-01-01", "2009-01-31"));
        const GridCells &g = *built;
        // clang-format off
        const QStringList expected = {
            "1|电力电缆YJV3*95|电力电缆|YJV|3*95|乙|50.00|米|100.00|50.00|0.00|50.00",
            "2|电力电缆YJV3*95||||甲|100.00|米|200.00|50.00|0.00|50.00",
            "||产品小计||||150.00||300.00|100.00||",
            "4|电力电缆YJV223*95|电力电缆|YJV22|3*95|甲|10.00|米|30.00|10.00|0.00|10.00",
            "||产品小计||||10.00||30.00|10.00||",
        };
        // clang-format on
        QStringList rows;
        for (int r = 1; r <= g.rowCount(); ++r)
            rows << RowTexts(g, r, true).join('|');
        QCOMPARE(rows, expected);
        QVERIFY(g.isColumnHidden(1));
        QCOMPARE(g.alignment(7, 1) & Qt::AlignLeft, Qt::AlignLeft);  // the unit
        QCOMPARE(g.alignment(6, 1) & Qt::AlignRight, Qt::AlignRight);
    }

    // The quote pages: with a contract number, without one (blank or missing), all.
    void quoteVariants_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("contract") << int(StatView::QuotesContract) << QStringList{"BJ1"};
        QTest::newRow("not a contract") << int(StatView::QuotesNonContract) << QStringList{"BJ2", "BJ3"};
        QTest::newRow("all") << int(StatView::QuotesAll) << QStringList{"BJ1", "BJ2", "BJ3"};
    }
    void quoteVariants()
    {
        QFETCH(int, view);
        QFETCH(QStringList, numbers);
        TestDataFile file;
        const QSqlDatabase db = file.db();
        InsertRow(db, "cqsalequote",
                  {{"FInterID", 1},
                   {"FEntryID", 1},
                   {"fbillno", "BJ1"},
                   {"FDate", "2009-01-02"},
                   {"fcontractno", "HT-1"},
                   {"fqty", 2},
                   {"fprice", 10},
                   {"FGRCB", 7},
                   {"famount", 20}});
        InsertRow(db, "cqsalequote",
                  {{"FInterID", 2},
                   {"FEntryID", 1},
                   {"fbillno", "BJ2"},
                   {"FDate", "2009-01-03"},
                   {"fcontractno", ""},
                   {"fqty", 1},
                   {"fprice", 5},
                   {"famount", 5}});
        InsertRow(db, "cqsalequote",
                  {{"FInterID", 3},
                   {"FEntryID", 1},
                   {"fbillno", "BJ3"},
                   {"FDate", "2009-01-04"},
                   {"fqty", 1},
                   {"fprice", 4},
                   {"FGRCB", QVariant()},
                   {"famount", 4}});
        const auto built = build(file, StatView(view), period("2009-01-01", "2009-01-31"));
        const GridCells &g = *built;
        QStringList got = column(g, 2);
        QCOMPARE(got, numbers);
        // The quote's profit: (price - personal cost) x quantity, a missing cost counting 0.
        const QHash<QString, QString> profits{{"BJ1", "6.00"}, {"BJ2", "5.00"}, {"BJ3", "4.00"}};
        const QStringList shown = column(g, 16);
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(shown.at(i), profits.value(numbers.at(i)));
    }

    // Page 4: the one grouped ask gives what OutstandingAmount gives for each row.
    void receivablesAgreeWithOutstandingAmount_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        // Customers from the customer list (hidden ones too), the bills and the receipts, each once.
        QTest::newRow("customers") << int(StatView::ReceivablesCustomer) << ""
                                   << QStringList{"", "丁公司", "丙公司", "乙公司", "甲公司"}
                                   << QStringList{"0", "0.00", "0.00", "-30.00", "750.50"} << "720.50";
        QTest::newRow("customers, narrowed")
            << int(StatView::ReceivablesCustomer) << "甲" << QStringList{"甲公司"} << QStringList{"750.50"} << "750.50";
        QTest::newRow("contracts") << int(StatView::ReceivablesContract) << "" << QStringList{"", "HT-1", "HT-2"}
                                   << QStringList{"0", "250.50", "500.00"} << "750.50";
        QTest::newRow("no contract matches")
            << int(StatView::ReceivablesContract) << "%" << QStringList{""} << QStringList{"0"} << "0.00";
    }
    void receivablesAgreeWithOutstandingAmount()
    {
        QFETCH(int, view);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        TestDataFile file;
        const QSqlDatabase db = file.db();
        InsertRow(db, "picuslink", {{"FParentID", 1}, {"FName", "丙公司"}, {"FHide", 0}});
        InsertRow(db, "picuslink", {{"FParentID", 1}, {"FName", "丁公司"}, {"FHide", 1}});
        InsertRow(db, "picuslink", {{"FParentID", 0}, {"FName", "客户分类"}, {"FHide", 0}});
        AddBillLine(db, 1, 1, "2008-12-01", "甲公司", 1, 1000, 0, {{"fcontractno", "HT-2"}});
        AddBillLine(db, 2, 1, "2009-06-01", "甲公司", 1, 250.5, 0, {{"fcontractno", "HT-1"}});
        AddBillLine(db, 3, 1, "2009-06-01", "", 1, 5, 0, {{"fcontractno", ""}});
        AddReceipt(db, 1, "2009-06-02", "甲公司", 500, {{"fcontractno", "HT-2"}});
        AddReceipt(db, 2, "2009-06-02", "乙公司", 30);
        const auto built = build(file, StatView(view), period("2009-06-01", "2009-06-01", text));
        const GridCells &g = *built;
        QCOMPARE(column(g, 1), view == int(StatView::ReceivablesContract) && text == "%" ? QStringList{} : names);
        QStringList shownAmounts;
        for (int r = 1; r <= g.rowCount(); ++r) {
            shownAmounts << g.cell(2, r);
            const BalanceKind kind =
                StatView(view) == StatView::ReceivablesCustomer ? BalanceKind::Customer : BalanceKind::Contract;
            QCOMPARE(g.cell(2, r), OutstandingAmount(db, g.cell(1, r).trimmed(), kind));
            if (!g.cell(0, r).isEmpty())
                QCOMPARE(g.button(3, r), QString("点击查看"));
        }
        QCOMPARE(shownAmounts, amounts);
        QCOMPARE(g.cell(1, GridCells::FooterRow), QString("所有合计"));
        QCOMPARE(g.cell(2, GridCells::FooterRow), total);
    }

    void receiptRecords()
    {
        TestDataFile file;
        AddReceipt(file.db(), 2, "2009-03-05", "乙", 20.5, {{"FInvoiceNo", "FP-1"}});
        AddReceipt(file.db(), 1, "2009-03-04", "甲", 100);
        const auto built = build(file, StatView::Receipts, period("2009-03-01", "2009-03-31"));
        const GridCells &g = *built;
        // The receipt list's columns: FInterID first, the amount eighth.
        QCOMPARE(g.cell(1, 0), QString("内码"));
        QCOMPARE(g.cell(8, 0), QString("收款金额"));
        QCOMPARE(column(g, 1), (QStringList{"1", "2"}));
        QCOMPARE(g.rowCount(), 3);
        QCOMPARE(RowTexts(g, 3).join(""), QString());
        QCOMPARE(g.cell(8, GridCells::FooterRow), QString("120.50"));
        QCOMPARE(g.cell(1, GridCells::FooterRow), QString());
        QVERIFY(StatHeaderSorting(StatView::Receipts));
    }

    void headerSorting_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("sorting");
        QTest::newRow("by customer") << int(StatView::ByCustomer) << true;
        QTest::newRow("by product") << int(StatView::ByProduct) << true;
        QTest::newRow("by customer and product") << int(StatView::ByCustomerProduct) << false;
        QTest::newRow("records") << int(StatView::Records) << false;
        QTest::newRow("receivables") << int(StatView::ReceivablesCustomer) << false;
    }
    void headerSorting()
    {
        QFETCH(int, view);
        QFETCH(bool, sorting);
        QCOMPARE(StatHeaderSorting(StatView(view)), sorting);
    }

    // Before 2009-05-01 a build first gives linked bill lines their quote
    // lines' personal costs; from that day on it never writes a bill.
    void quoteCostsCopiedBeforeTheDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("profit");
        QTest::newRow("the day before") << QDate(2009, 4, 30) << 9.0 << "10.00";
        QTest::newRow("the day") << QDate(2009, 5, 1) << 6.0 << "40.00";
        QTest::newRow("later") << QDate(2025, 1, 1) << 6.0 << "40.00";
    }
    void quoteCostsCopiedBeforeTheDay()
    {
        QFETCH(QDate, today);
        QFETCH(double, cost);
        QFETCH(QString, profit);
        TestDataFile file;
        const QSqlDatabase db = file.db();
        InsertRow(db, "cqsalequote", {{"FInterID", 7}, {"FEntryID", 1}, {"FGRCB", 9}});
        AddBillLine(db, 1, 1, "2009-04-01", "甲", 10, 10, 6, {{"FQuoteInterID", 7}, {"FQuoteEntryID", 1}});
        SetTodayForTesting(today);
        const auto built = build(file, StatView::ByCustomer, period("2009-04-01", "2009-04-30"));
        const GridCells &g = *built;
        QCOMPARE(file.value("select FGRCB from cqsalebill").toDouble(), cost);
        QCOMPARE(g.cell(4, 1), profit);
    }

    // The detail windows' views never copy costs, whatever the day.
    void detailViewsWriteNothing()
    {
        TestDataFile file;
        const QSqlDatabase db = file.db();
        InsertRow(db, "cqsalequote", {{"FInterID", 7}, {"FEntryID", 1}, {"FGRCB", 9}});
        AddBillLine(db, 1, 1, "2009-04-01", "甲", 10, 10, 6, {{"FQuoteInterID", 7}, {"FQuoteEntryID", 1}});
        SetTodayForTesting(QDate(2009, 1, 1));
        build(file, StatView::InvoicingDetail, period("2009-04-01", "2009-04-30", "甲"));
        build(file, StatView::LedgerCustomer, period("2009-04-01", "2009-04-30", "甲"));
        QCOMPARE(file.value("select FGRCB from cqsalebill").toDouble(), 6.0);
    }

    // The invoicing detail: lines of the customers whose names hold the text and
    // whose invoicing status holds the status text.
    void invoicingDetail_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("customer and status") << "甲"
                                             << "已出货没开票" << QStringList{"XS0002"};
        QTest::newRow("part of the status") << "甲"
                                            << "已开票" << QStringList{"XS0001", "XS0003"};
        QTest::newRow("any status") << "甲"
                                    << "" << QStringList{"XS0001", "XS0002", "XS0003"};
        QTest::newRow("status alone") << ""
                                      << "没开票" << QStringList{"XS0002", "XS0004"};
    }
    void invoicingDetail()
    {
        QFETCH(QString, customer);
        QFETCH(QString, status);
        QFETCH(QStringList, numbers);
        TestDataFile file;
        const QSqlDatabase db = file.db();
        AddBillLine(db, 1, 1, "2009-01-05", "甲公司", 1, 1, 0, {{"finvoice", "出货已开票"}});
        AddBillLine(db, 2, 1, "2009-01-05", "甲公司", 1, 1, 0, {{"finvoice", "已出货没开票"}});
        AddBillLine(db, 3, 1, "2009-01-06", "甲方", 1, 1, 0, {{"finvoice", "出货已开票"}});
        AddBillLine(db, 4, 1, "2009-01-06", "乙", 1, 1, 0, {{"finvoice", "已出货没开票"}});
        StatConditions c = period("2009-01-01", "2009-01-31", customer);
        c.invoicing = status;
        const auto built = build(file, StatView::InvoicingDetail, c);
        const GridCells &g = *built;
        QStringList got = column(g, 2);
        got.removeAll(QString());
        QCOMPARE(got, numbers);
        QCOMPARE(g.cell(5, GridCells::FooterRow), QString("所有合计"));
    }

    void exportFileNames_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("name");
        QTest::newRow("a page of one view") << int(StatView::Records) << "送货-记录表-2026-12";
        QTest::newRow("a variant") << int(StatView::ByCustomer) << "送货-汇总表-按客户-2026-12";
        QTest::newRow("a receivables variant") << int(StatView::Aging) << "客户(合同)应收款统计-账龄分析-2026-12";
        QTest::newRow("a detail view") << int(StatView::LedgerCustomer) << "应收款收款明细表(按客户)-2026-12";
    }
    void exportFileNames()
    {
        QFETCH(int, view);
        QFETCH(QString, name);
        QCOMPARE(StatExportName(StatView(view), QDate(2026, 12, 1), QDate(2026, 12, 31)), name);
    }
};

QTEST_GUILESS_MAIN(TestStatistics)
#include "test_statistics.moc"
