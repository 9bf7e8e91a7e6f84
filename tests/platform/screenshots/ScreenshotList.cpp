#include "ScreenshotList.h"

#include "PlatformSamples.h"
#include "core/UNILOGIN.h"
#include "core/UNISYSSETTING.h"
#include "core/uniAbout.h"

// Add a window with one line: {file name, how to make it, size or {}}.
const std::vector<WindowShot> &ScreenshotList()
{
    static const std::vector<WindowShot> list = {
        {QStringLiteral("platform-grid"), [](ScreenshotContext &c) { return MakeGridSample(c.db); }, {960, 420}},
        {QStringLiteral("platform-widgets"), [](ScreenshotContext &) { return MakeWidgetSample(); }, {560, 460}},
        {QStringLiteral("TfrmAbout"), [](ScreenshotContext &) { return new TfrmAbout; }, {}},
        {QStringLiteral("TFRMLOGIN"), [](ScreenshotContext &c) { return new TFRMLOGIN(c.db); }, {}},
        {QStringLiteral("TFRMSYSSETTING"), [](ScreenshotContext &c) { return new TFRMSYSSETTING(c.db); }, {}},
    };
    return list;
}
