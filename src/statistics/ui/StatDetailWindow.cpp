#include "statistics/ui/StatDetailWindow.h"

#include "platform/ChildWindows.h"
#include "platform/CommandGuard.h"
#include "platform/Periods.h"
#include "platform/StringGrid.h"
#include "platform/WindowParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

StatDetailWindow::StatDetailWindow(QSqlDatabase db, const QString &caption, const QString &keyCaption, QWidget *owner)
    : m_db(std::move(db)), advgrid(new StringGrid), edcs(new QComboBox), dtpfrom(new QDateEdit), dtpend(new QDateEdit),
      m_bar(new QHBoxLayout), m_owner(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    edcs->setObjectName(QStringLiteral("edcs"));
    edcs->setEditable(true);
    edcs->setInsertPolicy(QComboBox::NoInsert);
    edcs->setMinimumWidth(200);
    const StatFormats formats = StatFormats::FromParameters();
    for (QDateEdit *d : {dtpfrom, dtpend}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(formats.date);
    }
    dtpfrom->setObjectName(QStringLiteral("dtpfrom"));
    dtpend->setObjectName(QStringLiteral("dtpend"));
    const QColor green(0x2e, 0x7d, 0x32), blue(0x2b, 0x6c, 0xb0), red(0xb0, 0x3a, 0x2e);
    sbsearch = TextButton(QStringLiteral("生成报表"), QStringLiteral("查"), blue, QStringLiteral("搜索"));
    sbexcel = TextButton(QStringLiteral("导出"), QStringLiteral("表"), green, QStringLiteral("导出EXCEL"));
    QToolButton *quit = TextButton(QStringLiteral("退出"), QStringLiteral("退"), red);
    sbsearch->setObjectName(QStringLiteral("sbsearch"));
    sbexcel->setObjectName(QStringLiteral("sbexcel"));
    connect(sbsearch, &QToolButton::clicked, this, Guarded(this, [this] { Build(); }));
    connect(sbexcel, &QToolButton::clicked, this, Guarded(this, [this] { Export(); }));
    connect(quit, &QToolButton::clicked, this, &QWidget::close);

    m_bar->addWidget(new QLabel(keyCaption));
    m_bar->addWidget(edcs);
    m_bar->addWidget(new QLabel(QStringLiteral("日期:    从")));
    m_bar->addWidget(dtpfrom);
    m_bar->addWidget(new QLabel(QStringLiteral("到")));
    m_bar->addWidget(dtpend);
    m_bar->addStretch();
    for (QToolButton *b : {sbsearch, sbexcel, quit})
        m_bar->addWidget(b);

    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->cells().setReadOnly(true);
    advgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_bar);
    layout->addWidget(advgrid, 1);
    // Large enough to read, never larger than the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(960, screen.width() - 40), std::min(600, screen.height() - 60));
}

void StatDetailWindow::Open()
{
    AddChildWindow(this);
    KeepChildAbove(this, m_owner);
}

void StatDetailWindow::SetConditions(const QString &key, const QDate &from, const QDate &to)
{
    edcs->setCurrentText(key);
    dtpfrom->setDate(from);
    dtpend->setDate(to);
}

StatConditions StatDetailWindow::Conditions() const
{
    return {dtpfrom->date(), dtpend->date(), edcs->currentText().trimmed(), {}};
}

void StatDetailWindow::Export()
{
    ExportList(advgrid, sbexcel, SheetName(), this,
               SheetName() + QLatin1Char('-') + PeriodFileText(dtpfrom->date(), dtpend->date()));
}

void StatDetailWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded(this, [this] { Build(); });
}
