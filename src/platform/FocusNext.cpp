#include "platform/FocusNext.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace {
// The form a control belongs to: its MDI child window, else its top-level window.
QWidget *formOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(p))
            return p;
    return w->window();
}
}  // namespace

bool FocusNextControl(QWidget *current)
{
    if (!current)
        return false;
    QWidget *form = formOf(current);
    for (QWidget *w = current->nextInFocusChain(); w && w != current; w = w->nextInFocusChain()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && form->isAncestorOf(w) &&
            !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}
