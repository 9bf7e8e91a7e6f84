#pragma once
// Shows a top-level window in front of the others, restoring it when it is
// minimised (a maximised window comes back maximised).

class QWidget;

void BringToFront(QWidget *window);
