#include "app/ProgramStart.h"

#include "app/uniMain.h"
#include "core/AppHome.h"
#include "core/DataLocationSetting.h"
#include "core/StoreLocation.h"
#include "core/ui/StartupData.h"
#include "core/uniData.h"
#include "platform/ExportGridToExcel.h"
#include "platform/MessageBoxes.h"
#include "report/designer/ReportWindows.h"
#include "report/model/ReportError.h"
#include "report/run/DefaultTemplates.h"
#include "report/run/ReportRunTime.h"

#include <QGuiApplication>
#include <QScreen>

std::unique_ptr<TfrmMain> StartProgram(TfrmData &data, const QStringList &arguments, bool askLogin)
{
    const QString home = ResolveAppHome(arguments);
    // --db or $TANDREL_DB for this start, else where the user's 数据位置 points.
    QString location = ChosenDatabase(arguments);
    if (location.isEmpty())
        location = SavedDataLocation();
    if (!ConnectAtStartup(data, home, location))
        return nullptr;
    SetExportFolder(home);
    try {
        InstallDefaultTemplates(home, InstalledShareFolder());
    } catch (const ReportError &e) {
        ShowWarning(e.message());  // printing needs them, everything else works
    }
    // The report engine's messages are boxes titled "警告".
    SetDefaultReportMessageHandler([](const QString &text, TReportMessageKind kind) {
        if (kind == TReportMessageKind::Warning)
            ShowWarning(text, QStringLiteral("警告"));
        else
            ShowInformation(text, QStringLiteral("警告"));
    });
    InstallReportWindows();  // documents preview and print through the report windows
    auto main = std::make_unique<TfrmMain>(data, askLogin);
    // Fill the desktop also where no window manager maximises windows.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    return main;
}
