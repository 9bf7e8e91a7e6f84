#include "sales/ui/OtherEdits.h"

#include "platform/MessageBoxes.h"
#include "sales/DocumentWatch.h"

bool MaySaveOverOtherEdits(const DocumentWatch &watch, QWidget *window, const std::function<void()> &reload,
                           const std::function<void()> &overwrite)
{
    if (watch.state() != DocumentWatch::State::ChangedElsewhere)
        return true;
    if (!AskYesNo(DocumentWatch::ReloadQuestion, AppTexts::MessageTitle, window)) {
        overwrite();
        return true;
    }
    reload();
    return false;
}
