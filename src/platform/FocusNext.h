#pragma once
class QWidget;

// Enter as Tab: moves the focus from `current` to the next control of the
// same form (an MDI child or a top-level window) that takes the focus by Tab.
// Returns false when there is none.
bool FocusNextControl(QWidget *current);
