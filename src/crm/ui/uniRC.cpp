#include "crm/ui/uniRC.h"

#include "core/DataFileEvents.h"
#include "core/uniType.h"
#include "crm/EventGrids.h"
#include "crm/Events.h"
#include "crm/ui/uniRC_EDIT.h"
#include "platform/CommandGuard.h"
#include "platform/GradientLabel.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
const QColor kLabelFrom(159, 224, 255);
const QColor kUrgentTo(255, 0, 0);
const QColor kNormalTo(0, 79, 117);
const QColor kEmpty(0xee, 0xf3, 0xf8);

QString dateFormat() { return SysParas.DateFormat.isEmpty() ? AppTexts::DefaultDateFormat : SysParas.DateFormat; }
}  // namespace

TfrmRC::TfrmRC(QSqlDatabase db, QWidget *parent)
    : QWidget(parent), m_db(std::move(db)), m_chores(eventGrid(QStringLiteral("advgrid2"))),
      m_done(eventGrid(QStringLiteral("advgrid3"))), m_dropped(eventGrid(QStringLiteral("advgrid4"))),
      m_records(new StringGrid)
{
    setWindowTitle(QStringLiteral("事件(时间)管理 - 日程"));

    auto *add = new QPushButton(QStringLiteral("Add New Event"));
    auto *refresh = new QPushButton(QStringLiteral("Refresh"));
    auto *clear = new QPushButton(QStringLiteral("Clear All Events"));
    add->setObjectName(QStringLiteral("btnnew"));
    refresh->setObjectName(QStringLiteral("btnrefresh"));
    clear->setObjectName(QStringLiteral("btnclearallevent"));
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {add, refresh, clear})
        bar->addWidget(b);
    bar->addStretch();

    auto *labels = new QWidget;
    auto *labelLayout = new QVBoxLayout(labels);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->setSpacing(2);
    for (int i = 0; i < LabelCount; ++i) {
        auto *l = new GradientLabel;
        l->setObjectName(QStringLiteral("rc_zz%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        l->setMinimumHeight(20);
        l->setColors(kEmpty, kEmpty);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        labelLayout->addWidget(l);
        m_labels << l;
        m_labelEvents << 0;
    }
    labelLayout->addStretch();

    auto *panels = new QWidget;
    auto *panelLayout = new QHBoxLayout(panels);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(panel(QStringLiteral("正在事件"), labels), 1);
    panelLayout->addWidget(panel(QStringLiteral("杂事事件"), m_chores), 1);
    panelLayout->addWidget(panel(QStringLiteral("完成事件"), m_done), 1);
    panelLayout->addWidget(panel(QStringLiteral("丢弃事件"), m_dropped), 1);

    m_records->setObjectName(QStringLiteral("advgridcontent"));
    m_records->cells().setReadOnly(true);
    m_records->setSelectionBehavior(QAbstractItemView::SelectRows);
    LayOutRecordGrid(m_records->cells());
    m_records->horizontalHeader()->setStretchLastSection(true);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(panels);
    split->addWidget(m_records);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(split, 1);
    resize(1040, 680);

    connect(add, &QPushButton::clicked, this, Guarded(this, [this] { AddEvent(); }));
    connect(refresh, &QPushButton::clicked, this, Guarded(this, [this] { RefreshEvents(); }));
    connect(clear, &QPushButton::clicked, this, Guarded(this, [this] { ClearAll(); }));
    for (StringGrid *grid : {m_chores, m_done, m_dropped}) {
        // A click (or moving to a row) shows its records; a double click opens the event.
        const auto show = [this, grid] {
            if (const int id = GridNumber(grid->cells(), 1, grid->currentRow()))
                ShowRecordsOf(id);
        };
        connect(grid, &QAbstractItemView::clicked, this, Guarded(this, show));
        connect(grid, &StringGrid::currentCellChanged, this, Guarded(this, show));
        connect(grid, &StringGrid::cellDoubleClicked, this, [this, grid](int, int row) {
            if (const int id = GridNumber(grid->cells(), 1, row); row > 0 && id != 0)
                RunGuarded(this, [this, id] { OpenEvent(id); });
        });
    }
    // After a restore: the restored events; the records shown belonged to the old file.
    connect(DataFileEvents::instance(), &DataFileEvents::replaced, this, Guarded(this, [this] {
                RefreshEvents();
                ShowRecordsOf(0);
            }));
    RunGuarded(this, [this] { RefreshEvents(); });
}

StringGrid *TfrmRC::eventGrid(const QString &name)
{
    auto *grid = new StringGrid;
    grid->setObjectName(name);
    grid->cells().setReadOnly(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    LayOutEventGrid(grid->cells());
    return grid;
}

QWidget *TfrmRC::panel(const QString &caption, QWidget *content)
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *title = new GradientLabel(caption);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(content, 1);
    return w;
}

void TfrmRC::RefreshEvents()
{
    ShowEvents(m_chores->cells(), EventsOfType(m_db, EventChores), dateFormat());
    ShowEvents(m_done->cells(), EventsOfType(m_db, EventDone), dateFormat());
    ShowEvents(m_dropped->cells(), EventsOfType(m_db, EventDropped), dateFormat());
    // Events in progress past the sixteenth are not shown; emptied labels
    // forget their event.
    const QList<EventHead> running = EventsOfType(m_db, EventInProgress);
    for (int i = 0; i < LabelCount; ++i) {
        GradientLabel *l = m_labels[i];
        if (i < running.size()) {
            const EventHead &e = running.at(i);
            l->setText(e.name);
            l->setToolTip(e.name);
            l->setColors(kLabelFrom, e.level == EventUrgent ? kUrgentTo : kNormalTo);
            m_labelEvents[i] = e.id;
        } else {
            l->clear();
            l->setToolTip(QString());
            l->setColors(kEmpty, kEmpty);
            m_labelEvents[i] = 0;
        }
    }
}

void TfrmRC::ShowRecordsOf(int eventId)
{
    ShowRecords(m_records->cells(), RecordsOfEvent(m_db, eventId), dateFormat());
}

void TfrmRC::OpenEvent(int eventId)
{
    TfrmRC_EDIT(m_db, eventId, this).exec();
    RefreshEvents();
    ShowRecordsOf(eventId);
}

void TfrmRC::AddEvent()
{
    TfrmRC_EDIT editor(m_db, 0, this);
    editor.exec();
    RefreshEvents();
    if (editor.EventId() != 0)
        ShowRecordsOf(editor.EventId());
}

void TfrmRC::ClearAll()
{
    if (!AskYesNo(
            QStringLiteral("确实删除所有事件数据吗？\n注意：所有事件数据被删除后将不可恢复，谨慎操作，建议先备份！"),
            AppTexts::MessageTitle, this))
        return;
    ClearAllEvents(m_db);
    RefreshEvents();
    ShowRecordsOf(0);
}

bool TfrmRC::eventFilter(QObject *watched, QEvent *event)
{
    const int i = m_labels.indexOf(qobject_cast<GradientLabel *>(watched));
    if (i >= 0 && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const int id = m_labelEvents.at(i);
        if (id != 0) {
            if (event->type() == QEvent::MouseButtonDblClick)
                RunGuarded(this, [this, id] { OpenEvent(id); });
            else
                RunGuarded(this, [this, id] { ShowRecordsOf(id); });
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
