#include "core/DataLocationSetting.h"

#include <QSettings>
#include <memory>

namespace {
// ~/.config/tandrel/tandrel.ini
std::unique_ptr<QSettings> userSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tandrel"),
                                       QStringLiteral("tandrel"));
}
const QString kKey = QStringLiteral("data/server");
}  // namespace

QString SavedDataLocation() { return userSettings()->value(kKey).toString(); }

void SaveDataLocation(const QString &serverUrl)
{
    const auto settings = userSettings();
    if (serverUrl.isEmpty())
        settings->remove(kKey);
    else
        settings->setValue(kKey, serverUrl);
    settings->sync();
}
