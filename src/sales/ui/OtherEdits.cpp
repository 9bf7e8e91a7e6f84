#include "sales/ui/OtherEdits.h"

#include "platform/MessageBoxes.h"
#include "sales/DocumentWatch.h"

bool MaySaveOverOtherEdits(const DocumentWatch &watch, QWidget *window, const std::function<void()> &reload)
{
    if (watch.state() != DocumentWatch::State::ChangedElsewhere ||
        !AskYesNo(DocumentWatch::ReloadQuestion, AppTexts::MessageTitle, window))
        return true;
    reload();
    return false;
}
