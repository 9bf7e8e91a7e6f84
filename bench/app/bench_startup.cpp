// Start-up of the desktop program to its shown, usable main window (the login
// passed as the window tests pass it), against a bare Qt main window in the
// same run. Each start is a process of its own, timed from its launch to the
// moment its window has been painted and its event loop is idle; each side's
// best of a few starts counts. The processor time the start took (what the
// child itself reports) is printed too: it varies less on a busy machine.
//
// Run (a Release build gives the figures that count):
//   cmake --build build --target bench_startup
//   QT_QPA_PLATFORM=offscreen build/bin/bench_startup [starts, default 10]
// Target: at most 5.

#include "app/AppErrors.h"
#include "app/ProgramSetUp.h"
#include "app/ProgramStart.h"
#include "app/uniMain.h"
#include "core/uniData.h"
#include "platform/AppTexts.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {
// Prints "shown" once the window has been painted and the events queued by
// then have run; the parent stops its clock there.
class ShownProbe : public QObject {
public:
    explicit ShownProbe(QWidget *window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, [] {
                timespec cpu{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                std::printf("shown %lld\n", static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_painted = false;
};

int bareChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    ShownProbe probe(&window);
    window.showMaximized();
    return app.exec();
}

int programChild(int argc, char **argv, const QString &home)
{
    TandrelApplication app(argc, argv);
    SetUpProgram(app);
    SingleInstance instance(AppTexts::InstanceIdentity + QStringLiteral("-bench"));
    instance.claim();
    TfrmData data;
    frmData = &data;
    const std::unique_ptr<TfrmMain> main =
        StartProgram(data, {app.applicationFilePath(), QStringLiteral("--home"), home}, false);
    if (!main)
        return 1;
    ShownProbe probe(main.get());
    const int code = app.exec();
    frmData = nullptr;
    return code;
}

struct Start {
    double wallMs, cpuMs;
};

// From launching a child to its "shown": wall time, and the child's processor time.
Start start(const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    while (child.state() != QProcess::NotRunning && !child.canReadLine())
        child.waitForReadyRead(30000);
    const double ms = timer.nsecsElapsed() / 1e6;
    const QList<QByteArray> line = child.readLine().trimmed().split(' ');
    child.waitForFinished(30000);
    if (line.value(0) != "shown") {
        std::fprintf(stderr, "start failed: %s\n%s\n", qPrintable(arguments.join(QLatin1Char(' '))),
                     child.readAllStandardError().constData());
        std::exit(1);
    }
    return {ms, line.value(1).toLongLong() / 1e6};
}
}  // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0) {
        if (qstrcmp(argv[2], "bare") == 0)
            return bareChild(argc, argv);
        if (argc >= 4)
            return programChild(argc, argv, QString::fromLocal8Bit(argv[3]));
        return 2;
    }
    QCoreApplication app(argc, argv);
    const int starts = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;
    QTemporaryDir home;
    // The first start makes the data file and the templates; it does not count.
    start({QStringLiteral("--child"), QStringLiteral("program"), home.path()});
    constexpr double kMax = std::numeric_limits<double>::max();
    Start bare{kMax, kMax}, program{kMax, kMax};
    for (int i = 0; i < starts; ++i) {
        const Start b = start({QStringLiteral("--child"), QStringLiteral("bare")});
        const Start p = start({QStringLiteral("--child"), QStringLiteral("program"), home.path()});
        bare = {std::min(bare.wallMs, b.wallMs), std::min(bare.cpuMs, b.cpuMs)};
        program = {std::min(program.wallMs, p.wallMs), std::min(program.cpuMs, p.cpuMs)};
    }
    std::printf("bare Qt main window shown   %8.1f ms (processor %6.1f ms)\n", bare.wallMs, bare.cpuMs);
    std::printf("program's main window shown %8.1f ms (processor %6.1f ms)\n", program.wallMs, program.cpuMs);
    std::printf("ratio %.2f, processor time %.2f (target <= 5)\n", program.wallMs / bare.wallMs,
                program.cpuMs / bare.cpuMs);
    return 0;
}
