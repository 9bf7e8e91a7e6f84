// Renders every window of ScreenshotList to <folder>/<name>.png on a fresh
// home with the demo data. Usage: tandrel-screenshots FOLDER [NAME...]

#include "ScreenshotList.h"
#include "app/ProgramSetUp.h"
#include "core/DataFile.h"
#include "core/DemoData.h"
#include "core/StoreLocation.h"
#include "core/SysParameters.h"
#include "core/uniData.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace {
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetUpProgram(app);  // Qt's own texts in Chinese, as in the program
    const QStringList args = app.arguments().mid(1);
    const QString folder = args.value(0, QStringLiteral("build/screenshots"));
    const QStringList only = args.mid(1);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }

    QTemporaryDir home;
    TfrmData data;
    frmData = &data;
    // TANDREL_DB: the windows on a server database that `init --demo` filled,
    // or on (a copy of) a data file of one's own, such as a benchmark's.
    const QString server = qEnvironmentVariable("TANDREL_DB");
    if (IsServerUrl(server) || QFileInfo(server).isFile()) {
        EnsureHomeFolders(home.path());
        data.Connect(server);
        LoadSysParas(data.db(), home.path(), SysParas);
    } else {
        const bool fresh = EnsureHome(home.path());
        ConnectAndLoadParameters(data, home.path());
        if (fresh)
            AddDemoData(data.db());
    }
    ScreenshotContext context{data.db(), home.path()};
    MessageBoxHook boxes;  // a window that asks something must not wait for an answer

    int written = 0;
    for (const WindowShot &shot : ScreenshotList()) {
        if (!only.isEmpty() && !only.contains(shot.name))
            continue;
        std::unique_ptr<QWidget> window(shot.make(context));
        if (shot.size.isValid())
            window->resize(shot.size);
        window->show();
        settle(150);
        const QString file = QDir(folder).filePath(shot.name + QStringLiteral(".png"));
        if (!window->grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
        ++written;
    }
    frmData = nullptr;
    return written > 0 ? 0 : 1;
}
