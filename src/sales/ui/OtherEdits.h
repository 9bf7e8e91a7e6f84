#pragma once
// Before a document window saves: when another window saved the same
// document since this one showed it, the user is asked whether to load that
// version instead (重新载入: reload runs and nothing is saved), so that no
// save overwrites a version unseen. Declined, the save goes over the stored
// version knowingly: overwrite takes it as the one the window loaded.
// Whether the save is to go on.

#include <QWidget>
#include <functional>

class DocumentWatch;

bool MaySaveOverOtherEdits(const DocumentWatch &watch, QWidget *window, const std::function<void()> &reload,
                           const std::function<void()> &overwrite);
