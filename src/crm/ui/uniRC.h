#pragma once
// The event window ("事件(时间)管理 - 日程"): events in progress on sixteen
// labels, chores, done and dropped events in three grids, and the work
// records of the chosen event below. After the event editor closes (events
// and their work records added, changed or deleted there) and after clearing
// it shows the tables anew, the records of the event last shown with them.

#include <QSqlDatabase>
#include <QWidget>

class GradientLabel;
class QPushButton;
class StringGrid;

class TfrmRC : public QWidget {
    Q_OBJECT

public:
    static constexpr int LabelCount = 16;

    explicit TfrmRC(QSqlDatabase db, QWidget *parent = nullptr);

    GradientLabel *label(int i) const { return m_labels.value(i); }  // 0 .. 15
    int labelEvent(int i) const { return m_labelEvents.value(i); }   // 0: none
    StringGrid *advgrid2() const { return m_chores; }
    StringGrid *advgrid3() const { return m_done; }
    StringGrid *advgrid4() const { return m_dropped; }
    StringGrid *advgridcontent() const { return m_records; }

    // The commands.
    void RefreshEvents();
    void ShowRecordsOf(int eventId);
    void OpenEvent(int eventId);
    void AddEvent();
    void ClearAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StringGrid *eventGrid(const QString &name);
    QWidget *panel(const QString &caption, QWidget *content);

    QSqlDatabase m_db;
    QList<GradientLabel *> m_labels;
    QList<int> m_labelEvents;
    StringGrid *m_chores;
    StringGrid *m_done;
    StringGrid *m_dropped;
    StringGrid *m_records;
};
