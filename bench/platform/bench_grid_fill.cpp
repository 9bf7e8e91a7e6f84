// Filling a StringGrid through FillGridFromQuery with 100,000 rows × 26
// columns from SQLite, against reading the same query into QStrings.
//
// Run (a Release build gives the figures that count):
//   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build --target bench_grid_fill
//   QT_QPA_PLATFORM=offscreen build/bin/bench_grid_fill [rows]
// It prints the time to a filled and laid-out grid as a ratio to the bare read
// (target: at most 1.1), the peak memory of the fill (target: under 300 MB), the
// heap the filled grid holds and the time of one page of scrolling.

#include "core/DataFile.h"
#include "core/FillGridFromQuery.h"
#include "core/SqlUtil.h"
#include "core/uniData.h"
#include "platform/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

namespace {
constexpr int Columns = 26;

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QString columnName(int c) { return QStringLiteral("c%1").arg(c, 2, 10, QLatin1Char('0')); }

// A table shaped like the delivery records: texts, model names, numbers, dates.
void makeTable(const QSqlDatabase &db, int rows)
{
    QStringList defs, marks;
    for (int c = 1; c <= Columns; ++c) {
        defs << columnName(c) + (c % 3 == 0 ? QStringLiteral(" real") : QStringLiteral(" text"));
        marks << QStringLiteral("?");
    }
    RunSql(db, QStringLiteral("create table benchgrid(%1)").arg(defs.join(QLatin1Char(','))));
    for (int c = 1; c <= Columns; ++c)
        RunSql(db,
               QStringLiteral("insert into picxGridsetting(ftablename,ffieldname,fshowname,fwidth,falign,findex,fhide) "
                              "values('benchgrid',?,?,80,?,?,0)"),
               {columnName(c), QStringLiteral("列%1").arg(c), c % 3 == 0 ? 1 : -1, c});
    DbTransaction tx(db);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into benchgrid values(%1)").arg(marks.join(QLatin1Char(','))));
    const QStringList names{QStringLiteral("电力电缆"), QStringLiteral("控制电缆"),
                            QStringLiteral("江苏某某电气有限公司")};
    for (int r = 0; r < rows; ++r) {
        for (int c = 1; c <= Columns; ++c) {
            QVariant v;
            if (c % 3 == 0)
                v = (r % 997) * 1.25 + c;
            else if (c % 5 == 0)
                v = QStringLiteral("2024-%1-%2")
                        .arg(r % 12 + 1, 2, 10, QLatin1Char('0'))
                        .arg(r % 28 + 1, 2, 10, QLatin1Char('0'));
            else if (c % 3 == 1)
                v = names[(r + c) % names.size()];
            else
                v = QStringLiteral("YJV-%1x%2").arg(r % 5 + 1).arg(c);
            insert.addBindValue(v);
        }
        if (!insert.exec())
            throw DbError(QStringLiteral("insert failed"));
    }
    tx.commit();
}

QString selectAll()
{
    QStringList cols;
    for (int c = 1; c <= Columns; ++c)
        cols << columnName(c);
    return QStringLiteral("select %1 from benchgrid").arg(cols.join(QLatin1Char(',')));
}

qint64 bareRead(const QSqlDatabase &db, qsizetype *cells)
{
    QElapsedTimer timer;
    timer.start();
    QList<QStringList> rows;
    QSqlQuery q = RunSql(db, selectAll());
    while (q.next()) {
        QStringList row;
        row.reserve(Columns);
        for (int c = 0; c < Columns; ++c)
            row << q.value(c).toString();
        rows << row;
    }
    *cells = rows.size() * Columns;
    return timer.nsecsElapsed();
}
}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    CreateDataFile(file);
    TfrmData data;
    data.Connect(file);
    const QSqlDatabase db = data.db();
    makeTable(db, rows);

    for (QSqlQuery q = RunSql(db, selectAll()); q.next();)
        ;  // warms the page cache for both runs
    const long before = peakKilobytes();
    const size_t heapBefore = mallinfo2().uordblks;

    StringGrid grid;
    grid.resize(1280, 800);
    grid.show();
    app.processEvents();
    QElapsedTimer timer;
    timer.start();
    {
        QSqlQuery q = RunSql(db, selectAll());
        FillGridFromQuery(db, grid.cells(), q, QStringLiteral("benchgrid"));
    }
    app.processEvents();
    grid.viewport()->repaint();  // laid out and painted once
    const qint64 fill = timer.nsecsElapsed();
    const long peak = peakKilobytes();
    const size_t heapAfter = mallinfo2().uordblks;

    // One page of scrolling, repainted, averaged over 50 pages.
    timer.restart();
    for (int i = 0; i < 50; ++i) {
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->value() + grid.verticalScrollBar()->pageStep());
        grid.viewport()->repaint();
    }
    const double pageMs = timer.nsecsElapsed() / 50 / 1e6;

    qsizetype cells = 0;
    const qint64 read = bareRead(db, &cells);
    const long readPeak = peakKilobytes();
    std::printf("rows %d x %d columns (%lld cells)\n", grid.cells().rowCount(), grid.cells().columnCount(),
                static_cast<long long>(cells));
    std::printf("bare read into QStrings   %8.1f ms\n", read / 1e6);
    std::printf("grid filled and laid out  %8.1f ms  ratio %.2f (target <= 1.1)\n", fill / 1e6, double(fill) / read);
    std::printf("peak memory after fill    %8.1f MB  (before fill %.1f MB; target < 300)\n", peak / 1024.0,
                before / 1024.0);
    std::printf("heap held after fill      %8.1f MB  (the grid's rows, the view and the statement)\n",
                double(heapAfter - heapBefore) / (1024.0 * 1024.0));
    std::printf("one page of scrolling     %8.2f ms\n", pageMs);
    std::printf("(peak after the bare read, which keeps one QString per cell: %.1f MB)\n", readPeak / 1024.0);
    return 0;
}
