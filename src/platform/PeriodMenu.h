#pragma once
// The "快捷日期" menu: one entry per quick period; choosing one reports its
// first and last day. Windows set their two date pickers from it and search.

#include "platform/Periods.h"

#include <QMenu>

class PeriodMenu : public QMenu {
    Q_OBJECT

public:
    explicit PeriodMenu(QWidget *parent = nullptr);
    // Opens the menu at the mouse pointer.
    void popupAtCursor();

signals:
    void periodChosen(const QDate &from, const QDate &to);
};
