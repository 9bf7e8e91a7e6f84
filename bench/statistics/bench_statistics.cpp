// Every view of the statistics built over one year and over all time on the
// large data file (StatBenchData.h), each against the bare SQLite query of
// the same result in the same run: the statement run and every field read as
// text, the texts of a row kept together as the grid keeps them. A build is
// timed to a filled, sized and painted grid; each side's best of three runs
// counts.
//
// Run (a Release build gives the figures that count):
//   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build --target bench_statistics stat_bench_data
//   build/bin/stat_bench_data /tmp/statbench.db          (once; about a minute)
//   QT_QPA_PLATFORM=offscreen build/bin/bench_statistics /tmp/statbench.db
// With TANDREL_DB set to a server's url (postgresql://USER@HOST[:PORT]/DATABASE),
// the file is first migrated into that database when it holds no tables, and
// both sides run on the server.
// Without a file it makes one in a temporary folder first (SCALE as a second
// argument makes a smaller or larger one). View names after the file build
// only those views.
//
// The summaries are also measured against the plain grouped query of their
// figures ("plain"; target at most 1.5). A result of more than 10,000 rows is
// also built in the statistics window ("window": from the click to its first
// screen painted, against the view's own statement, target at most 1.2; and
// against the plain grouped query, "plain"), with the longest time the
// window's events waited meanwhile
// ("pause", ms), the memory the shown result holds ("MB") and the slowest
// page of scrolling through it ("scroll", ms).
//
// Targets: summaries at most 1.3, the records views (which fill a grid as the
// grid benchmark does) at most 2, the receivables page at most 1.5 against one
// grouped query. The receivables page asked as the old way did, two queries
// per row, is printed once for comparison.

#include "StatBenchData.h"

#include "core/DataFile.h"
#include "core/SqlDialect.h"
#include "core/SqlUtil.h"
#include "core/StoreCopy.h"
#include "core/StoreLocation.h"
#include "core/SysParameters.h"
#include "core/uniData.h"
#include "core/uniFunction.h"
#include "platform/StringGrid.h"
#include "statistics/BuildStatistic.h"
#include "statistics/StatCatalogue.h"
#include "statistics/StatStatement.h"
#include "statistics/ui/uniSaleReport.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <unistd.h>
#include <limits>

namespace {
constexpr int kRuns = 3;
// Results longer than this show in the window within 1.2 times their query's time.
constexpr qsizetype kLargeResult = 10000;

// Runs a statement and reads every field of every row as text.
qint64 bareRead(const QSqlDatabase &db, const QString &sql, const QVariantList &values, qsizetype *rows)
{
    QSqlQuery q = RunSql(db, sql, values);
    const int fields = q.record().count();
    std::vector<QString> kept;
    while (q.next()) {
        QString row;
        for (int i = 0; i < fields; ++i)
            row += q.value(i).toString() + QLatin1Char('\t');
        kept.push_back(std::move(row));
    }
    *rows += qsizetype(kept.size());
    return 0;
}

// The bare statements giving each view's result.
qsizetype bare(const QSqlDatabase &db, StatView view, const StatConditions &c)
{
    qsizetype rows = 0;
    QVariantList values;
    const auto run = [&](const QString &statement) {
        values.clear();
        bareRead(db, ExpandStatement(statement, c, values), values, &rows);
    };
    switch (view) {
    case StatView::Receipts:
        run(QStringLiteral("select ") + GridFieldList(db, QStringLiteral("cqsaleshoukuan")) +
            QStringLiteral(" from cqsaleshoukuan where 1=1{dates}{like:fcs} order by FInterID asc"));
        break;
    case StatView::ReceivablesCustomer:
        run(QStringLiteral("select coalesce(k,'') collate nocase, sum(d)-sum(r) from ("
                           "select fname as k, 0 as d, 0 as r from picuslink where fparentid<>0{like:fname} "
                           "union all select fcs, famount, 0 from cqsalebill where 1=1{like:fcs} "
                           "union all select fcs, 0, famount from cqsaleshoukuan where 1=1{like:fcs}) as rows "
                           "group by 1 order by 1"));
        break;
    case StatView::ReceivablesContract:
        run(QStringLiteral("select coalesce(k,'') collate nocase, sum(d)-sum(r), max(b) from ("
                           "select fcontractno as k, famount as d, 0 as r, 1 as b from cqsalebill "
                           "where 1=1{like:fcontractno} union all select fcontractno, 0, famount, 0 "
                           "from cqsaleshoukuan) as rows group by 1 having max(b)=1 order by 1"));
        break;
    case StatView::Aging: {
        StatConditions upTo = c;
        upTo.from = c.to.addDays(1);
        values.clear();
        bareRead(db,
                 ExpandStatement(QStringLiteral("select fcs,fdate,famount from cqsalebill where 1=1{before}{like:fcs} "
                                                "order by fcs,fdate,FInterID,FEntryID"),
                                 upTo, values),
                 values, &rows);
        values.clear();
        bareRead(db,
                 ExpandStatement(QStringLiteral("select fcs,fdate,famount from cqsaleshoukuan where 1=1{before}"
                                                "{like:fcs}"),
                                 upTo, values),
                 values, &rows);
        break;
    }
    case StatView::LedgerCustomer:
    case StatView::LedgerContract: {
        const QString key = view == StatView::LedgerCustomer ? QStringLiteral("fcs") : QStringLiteral("fcontractno");
        run(QStringLiteral("select (select sum(famount) from cqsalebill where 1=1{is:%1}{before}), "
                           "(select sum(famount) from cqsaleshoukuan where 1=1{is:%1}{before})")
                .arg(key));
        run(QStringLiteral("select FInterID,fbillno,fchepai,FDate,sum(famount) from cqsalebill where 1=1{dates}"
                           "{is:%1} group by FInterID,fbillno,fchepai,FDate order by FDate")
                .arg(key));
        run(QStringLiteral("select FInterID,fbillno,finvoiceno,FDate,sum(famount) from cqsaleshoukuan where 1=1"
                           "{dates}{is:%1} group by FInterID,fbillno,finvoiceno,FDate order by FDate")
                .arg(key));
        break;
    }
    case StatView::ByCustomerContract:
    case StatView::ByCustomerInvoice: {
        // The summary with each row's received and outstanding amounts, in one statement.
        const bool contract = view == StatView::ByCustomerContract;
        const QString bill = contract ? QStringLiteral("fcontractno") : QStringLiteral("fchepai");
        const QString receipt = contract ? QStringLiteral("fcontractno") : QStringLiteral("finvoiceno");
        run(QStringLiteral("select s.*, coalesce(r.amount,0), coalesce(b.amount,0)-coalesce(r.amount,0) from (") +
            StatVariantOf(view).statement +
            QStringLiteral(") s left join (select %1 as k, sum(famount) as amount from cqsalebill group by %1) b "
                           "on b.k=s.%1 left join (select %2 as k, sum(famount) as amount from cqsaleshoukuan "
                           "group by %2) r on r.k=s.%1 order by s.fcs, s.%1")
                .arg(bill, receipt));
        break;
    }
    default:
        run(StatVariantOf(view).statement);
    }
    return rows;
}

// The plain grouped query of a summary's figures: its group columns and the
// same sums of the delivery lines, nothing else (no order, no condition but
// the period's, none when the period spans all stored dates). Empty for the
// views that are no such summary.
QString plainGrouped(StatView view)
{
    QString group;
    switch (view) {
    case StatView::ByCustomer:
        group = QStringLiteral("fcs");
        break;
    case StatView::ByProduct:
        group = QStringLiteral("fname,fxinghao,fguige");
        break;
    case StatView::ByCustomerProduct:
        group = QStringLiteral("fcs,fname,fxinghao,fguige,funit");
        break;
    case StatView::ByProductCustomer:
        group = QStringLiteral("fname,fxinghao,fguige,funit,fcs");
        break;
    case StatView::ByCustomerContract:
        group = QStringLiteral("fcs,fcontractno");
        break;
    case StatView::ByCustomerInvoicing:
        group = QStringLiteral("fcs,finvoice");
        break;
    case StatView::ByCustomerInvoice:
        group = QStringLiteral("fcs,fchepai");
        break;
    default:
        return {};
    }
    return QStringLiteral("select %1,sum(fqty),sum(famount),sum(fqty*(fprice-fgrcb)),sum(fyslr),"
                          "sum(fqty*(fprice-fgrcb)-fyslr) from cqsalebill%2 group by %1")
        .arg(group);
}

qint64 plainRead(const QSqlDatabase &db, StatView view, const StatConditions &c, bool allDates)
{
    const QString sql = plainGrouped(view);
    if (sql.isEmpty())
        return 0;
    QVariantList values;
    if (!allDates)
        values << c.from.toString(Qt::ISODate) << c.to.addDays(1).toString(Qt::ISODate);
    QElapsedTimer timer;
    timer.start();
    qsizetype rows = 0;
    bareRead(db, sql.arg(allDates ? QString() : QStringLiteral(" where fdate>=? and fdate<?")), values, &rows);
    return timer.nsecsElapsed();
}

// The process's resident memory now, in MB.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The statistics window building view, as a user asks for it, runs times in a
// row (each build after the first replaces what the last one showed): the
// best time from the click to the grid painted with its rows and footer.
// *pause: the longest time the window's events waited meanwhile (a timer due
// every 10 ms); *held: the memory the shown result holds; *scroll: the
// slowest of 50 pages scrolled afterwards.
qint64 windowBuild(const QSqlDatabase &db, StatView view, const StatConditions &c, int runs, qint64 *pause,
                   double *held, qint64 *scroll)
{
    const double before = residentMb();
    TfrmSaleReport w(db);
    w.resize(1280, 800);
    w.show();
    w.ShowView(view);
    w.fromDate()->setDate(c.from);
    w.toDate()->setDate(c.to);
    QApplication::processEvents();
    bool done = false;
    QObject::connect(&w, &TfrmSaleReport::buildFinished, [&done] { done = true; });
    QElapsedTimer tick;
    QTimer ticker;
    ticker.setInterval(10);
    *pause = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { *pause = std::max(*pause, tick.restart()); });
    qint64 best = std::numeric_limits<qint64>::max();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        done = false;
        timer.start();
        tick.start();
        ticker.start();
        w.Build();
        while (!done)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        w.gridOfPage(StatViewOf(view).page)->viewport()->repaint();
        best = std::min(best, timer.nsecsElapsed());
        *pause = std::max(*pause, tick.elapsed());
        ticker.stop();
    }
    *held = residentMb() - before;
    // Scrolling the result a page at a time, from its middle on: the slowest page.
    StringGrid *grid = w.gridOfPage(StatViewOf(view).page);
    QScrollBar *bar = grid->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    *scroll = 0;
    for (int page = 0; page < 50; ++page) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(bar->value() + bar->pageStep());
        grid->viewport()->repaint();
        *scroll = std::max(*scroll, timer.nsecsElapsed());
    }
    return best;
}

double target(StatView view)
{
    switch (view) {
    case StatView::Records:
    case StatView::QuotesContract:
    case StatView::QuotesNonContract:
    case StatView::QuotesAll:
    case StatView::Receipts:
    case StatView::InvoicingDetail:
        return 2.0;
    case StatView::ReceivablesCustomer:
    case StatView::ReceivablesContract:
        return 1.5;
    case StatView::LedgerCustomer:
    case StatView::LedgerContract:
        return 0;  // a few rows of one customer: milliseconds, no ratio to keep
    default:
        return 1.3;
    }
}

StatConditions conditionsFor(StatView view, const QDate &from, const QDate &to)
{
    StatConditions c{from, to, {}, {}};
    if (view == StatView::LedgerCustomer || view == StatView::InvoicingDetail)
        c.customer = BenchCustomer(42);
    if (view == StatView::LedgerContract)
        c.customer = QStringLiteral("HT300");
    if (view == StatView::InvoicingDetail)
        c.invoicing = QStringLiteral("没开票");
    return c;
}
}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        if (file.isEmpty())
            file = dir.filePath(QStringLiteral("statbench.db"));
        const double scale = argc > 2 && QString::fromLocal8Bit(argv[2]).toDouble() > 0
                                 ? QString::fromLocal8Bit(argv[2]).toDouble()
                                 : 1.0;
        std::printf("making %s (scale %.2f) ...\n", qPrintable(file), scale);
        std::fflush(stdout);
        MakeStatBenchFile(file, scale);
    }
    TfrmData data;
    data.Connect(file);
    // The statements and the migration expect the current columns and indexes.
    if (const QStringList missing = MissingSchemaParts(data.db()); !missing.isEmpty()) {
        std::printf("%s is of an earlier release (missing %s): run tandrel-cli --db FILE upgrade on it first\n",
                    qPrintable(file), qPrintable(missing.join(QStringLiteral(", "))));
        return 1;
    }
    if (const QString server = qEnvironmentVariable("TANDREL_DB"); IsServerUrl(server)) {
        TfrmData target;
        target.Connect(server);
        if (StoreTables(target.db()).isEmpty()) {
            target.Disconnect();
            std::printf("migrating into %s ...\n", qPrintable(ShownStore(server)));
            std::fflush(stdout);
            MigrateStore(data.db(), server);
        }
        data.Connect(server);
        // The server's planner needs its statistics of the new tables.
        RunSql(data.db(), QStringLiteral("analyze"));
    }
    const QSqlDatabase db = data.db();
    LoadSysParas(db, QFileInfo(file).absolutePath(), SysParas);
    const StatFormats formats = StatFormats::FromParameters();
    std::printf("%lld delivery lines, %lld receipts, %lld quote lines, %lld customers\n",
                SqlScalar(db, QStringLiteral("select count(*) from cqsalebill")).toLongLong(),
                SqlScalar(db, QStringLiteral("select count(*) from cqsaleshoukuan")).toLongLong(),
                SqlScalar(db, QStringLiteral("select count(*) from cqsalequote")).toLongLong(),
                SqlScalar(db, QStringLiteral("select count(*) from picuslink where fparentid<>0")).toLongLong());
    // Warms the page cache for both sides.
    for (const char *sql : {"select sum(length(fcs)) from cqsalebill", "select sum(length(fcs)) from cqsaleshoukuan",
                            "select sum(length(fcs)) from cqsalequote", "select sum(length(fname)) from picuslink"})
        SqlScalar(db, QString::fromLatin1(sql));

    const struct {
        const char *name;
        QDate from, to;
    } periods[] = {
        {"one year", QDate::fromString(BenchYearFrom, Qt::ISODate), QDate::fromString(BenchYearTo, Qt::ISODate)},
        {"all time", QDate(2000, 1, 1), QDate(2030, 12, 31)}};

    std::printf("%-22s %-9s %9s %10s %10s %6s %7s %10s %6s %10s %6s %6s %6s %6s %6s\n", "view", "period", "rows",
                "build ms", "bare ms", "ratio", "target", "plain ms", "ratio", "window ms", "ratio", "plain", "pause",
                "MB", "scroll");
    QStringList only;
    for (int i = 2; i < argc; ++i)
        if (StatViewNamed(QString::fromLocal8Bit(argv[i])))
            only << QString::fromLocal8Bit(argv[i]);
    bool allMet = true;
    for (const StatViewInfo &info : StatViews()) {
        if (!only.isEmpty() && !only.contains(info.name))
            continue;
        for (const auto &p : periods) {
            const StatConditions c = conditionsFor(info.view, p.from, p.to);
            // Other programs share the machine: each side's best of a few runs counts.
            qint64 bareNs = std::numeric_limits<qint64>::max(), buildNs = bareNs, plainNs = bareNs;
            qsizetype rows = 0;
            // The summaries per customer and contract, invoicing or invoice cover all time.
            const bool allDates =
                p.from <= QDate(2000, 1, 1) || (!plainGrouped(info.view).isEmpty() &&
                                                !StatVariantOf(info.view).statement.contains(QStringLiteral("{dates}")));
            for (int run = 0; run < kRuns; ++run) {
                QElapsedTimer timer;
                timer.start();
                rows = bare(db, info.view, c);
                bareNs = std::min(bareNs, timer.nsecsElapsed());
                plainNs = std::min(plainNs, plainRead(db, info.view, c, allDates));

                auto *grid = new StringGrid;
                grid->resize(1280, 800);
                grid->show();
                app.processEvents();
                timer.restart();
                BuildStatistic(db, info.view, c, formats, grid->cells());
                grid->autoSizeColumns();
                app.processEvents();
                grid->viewport()->repaint();
                buildNs = std::min(buildNs, timer.nsecsElapsed());
                delete grid;
            }

            // A large result in the window: its first screen against its query.
            qint64 windowNs = 0, pauseMs = 0, scrollNs = 0;
            double heldMb = 0;
            if (info.page >= 0 && rows > kLargeResult)
                windowNs = windowBuild(db, info.view, c, kRuns, &pauseMs, &heldMb, &scrollNs);

            const double ratio = double(buildNs) / double(std::max<qint64>(bareNs, 1));
            const bool met = target(info.view) == 0 || ratio <= target(info.view);
            allMet = allMet && met;
            const bool plain = !plainGrouped(info.view).isEmpty();
            const double plainRatio = double(buildNs) / double(std::max<qint64>(plainNs, 1));
            const double windowRatio = double(windowNs) / double(std::max<qint64>(bareNs, 1));
            const double windowPlainRatio = double(windowNs) / double(std::max<qint64>(plainNs, 1));
            const bool windowMet = windowNs == 0 || windowRatio <= 1.2;
            allMet = allMet && windowMet;
            std::printf("%-22s %-9s %9lld %10.1f %10.1f %6.2f %7s %10s %6s %10s %6s %6s %6s %6s %6s%s\n", qPrintable(info.name),
                        p.name, static_cast<long long>(rows), buildNs / 1e6, bareNs / 1e6, ratio,
                        target(info.view) == 0 ? "-" : qPrintable(QString::number(target(info.view), 'f', 1)),
                        plain ? qPrintable(QString::number(plainNs / 1e6, 'f', 1)) : "-",
                        plain ? qPrintable(QString::number(plainRatio, 'f', 2)) : "-",
                        windowNs ? qPrintable(QString::number(windowNs / 1e6, 'f', 1)) : "-",
                        windowNs ? qPrintable(QString::number(windowRatio, 'f', 2)) : "-",
                        windowNs && plain ? qPrintable(QString::number(windowPlainRatio, 'f', 2)) : "-",
                        windowNs ? qPrintable(QString::number(pauseMs)) : "-",
                        windowNs ? qPrintable(QString::number(heldMb, 'f', 0)) : "-",
                        windowNs ? qPrintable(QString::number(scrollNs / 1e6, 'f', 1)) : "-",
                        met && windowMet ? "" : "  !");
            std::fflush(stdout);
        }
    }

    // The receivables page as the old way asked: two statements per row, with
    // the indexes, and without them (a data file of an earlier release) over a
    // few rows, inside a transaction that is rolled back.
    if (!IsServerStore(db)) {
        QStringList names;
        QVariantList values;
        const QString list = ExpandStatement(StatVariantOf(StatView::ReceivablesCustomer).statement, {}, values);
        for (QSqlQuery q = RunSql(db, list, values); q.next();)
            names << q.value(0).toString();
        const auto perRow = [&](qsizetype rows) {
            QElapsedTimer timer;
            timer.start();
            for (qsizetype i = 0; i < rows; ++i) {
                SqlScalar(db, QStringLiteral("select sum(FAmount) from cqsalebill where fcs=?"), {names.at(i)});
                SqlScalar(db, QStringLiteral("select sum(FAmount) from cqsaleshoukuan where fcs=?"), {names.at(i)});
            }
            return timer.nsecsElapsed() / 1e6;
        };
        std::printf("\nreceivables by customer, two queries per row (%lld rows), with the indexes: %.1f ms\n",
                    static_cast<long long>(names.size()), perRow(names.size()));
        QStringList indexes;
        for (QSqlQuery q =
                 RunSql(db, QStringLiteral("select name from sqlite_master where type='index' and "
                                           "tbl_name in ('cqsalebill','cqsaleshoukuan') and name like 'ix_%'"));
             q.next();)
            indexes << q.value(0).toString();
        RunSql(db, QStringLiteral("BEGIN"));
        for (const QString &index : indexes)
            RunSql(db, QStringLiteral("drop index ") + CheckIdentifier(index));
        const qsizetype sample = std::min<qsizetype>(20, names.size());
        const double sampleMs = perRow(sample);
        RunSql(db, QStringLiteral("ROLLBACK"));
        std::printf("without indexes: %.1f ms per row, about %.1f minutes for all %lld rows\n",
                    sampleMs / double(std::max<qsizetype>(sample, 1)),
                    sampleMs / double(std::max<qsizetype>(sample, 1)) * double(names.size()) / 60000.0,
                    static_cast<long long>(names.size()));
    }
    std::printf("%s\n", allMet ? "every target met" : "targets missed: marked !");
    return 0;
}
