#pragma once
// What the three detail windows of the statistics share: a child window of
// the work area that stays in front of the window it was opened from (its
// owner, the statistics window), never in front of a document opened later;
// the condition bar (the condition box, "日期:    从" and "到", and the
// buttons "生成报表", "导出", "退出") over one grid. Showing builds the report;
// the user can change the conditions and build again. Each window lives until
// it is closed; several may be open at once.

#include "statistics/StatConditions.h"

#include <QDate>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QToolButton;
class StringGrid;

class StatDetailWindow : public QWidget {
    Q_OBJECT

public:
    // The conditions an opener fills in before showing the window.
    void SetConditions(const QString &key, const QDate &from, const QDate &to);
    StatConditions Conditions() const;

    StringGrid *grid() const { return advgrid; }
    QComboBox *keyBox() const { return edcs; }
    QDateEdit *fromDate() const { return dtpfrom; }
    QDateEdit *toDate() const { return dtpend; }
    QToolButton *searchButton() const { return sbsearch; }
    QToolButton *exportButton() const { return sbexcel; }

    // Shows the window in the work area in front of its owner, and keeps it
    // there whenever the owner comes to the front.
    void Open();

    // "生成报表".
    virtual void Build() = 0;
    // "导出": the grid, the sheet named after the conditions.
    void Export();

protected:
    // owner: the window this one stays in front of; none for an ordinary child window.
    StatDetailWindow(QSqlDatabase db, const QString &caption, const QString &keyCaption, QWidget *owner);
    void showEvent(QShowEvent *event) override;
    // The bar's row, for a window that adds a condition.
    QHBoxLayout *conditionBar() const { return m_bar; }
    // The sheet name of the export.
    virtual QString SheetName() const = 0;

    QWidget *owner() const { return m_owner; }

    QSqlDatabase m_db;
    StringGrid *advgrid;
    QComboBox *edcs;
    QDateEdit *dtpfrom;
    QDateEdit *dtpend;
    QToolButton *sbsearch;
    QToolButton *sbexcel;

private:
    QHBoxLayout *m_bar;
    QPointer<QWidget> m_owner;
    bool m_shown = false;
};
