#include "products/ui/uniProductSelect.h"

#include "platform/GradientLabel.h"
#include "platform/OnTopWindow.h"
#include "platform/StringGrid.h"
#include "products/ui/ProductListPanel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

namespace {
bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}  // namespace

TfrmProductSelect::TfrmProductSelect(QSqlDatabase db, QWidget *parent) : TfrmProduct(std::move(db), parent)
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    m_products->grid()->installEventFilter(this);
    m_products->SetWidenColumns(true);
    const QRect desktop = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(width(), desktop.width()), std::min(height(), desktop.height()));
    move(desktop.center() - rect().center());
}

void TfrmProductSelect::SetPickingTarget(QObject *target, std::function<void(int)> receive)
{
    m_picking = true;
    m_products->titleLabel()->setText(QStringLiteral("   电缆产品规格列表 (操作方法:双击电缆产品)"));
    connect(this, &TfrmProductSelect::productPicked, target, std::move(receive), Qt::QueuedConnection);
}

void TfrmProductSelect::SetStartSearch(const QString &text)
{
    KeepOnTopBelowModals(this);
    m_products->titleLabel()->setText(QStringLiteral("   电缆产品规格列表 (操作方法:双击电缆产品)"));
    m_products->searchBox()->setText(text);
    m_products->Search();
}

void TfrmProductSelect::PickRow(int row)
{
    const int id = m_products->ModelIdAt(row);
    if (m_picking && id != 0)
        emit productPicked(id);
}

void TfrmProductSelect::rowActivated(int row)
{
    if (m_picking)
        PickRow(row);
    else
        TfrmProduct::rowActivated(row);
}

bool TfrmProductSelect::eventFilter(QObject *watched, QEvent *event)
{
    // The grid walks its cells on Enter; while picking, Enter picks instead.
    if (m_picking && watched == m_products->grid() && isEnter(event)) {
        PickRow(m_products->grid()->currentRow());
        return true;
    }
    return TfrmProduct::eventFilter(watched, event);
}

void TfrmProductSelect::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere in the window picks (the search box keeps its Enter to search).
    if (m_picking && isEnter(event)) {
        PickRow(m_products->grid()->currentRow());
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    TfrmProduct::keyPressEvent(event);
}

void TfrmProductSelect::closeEvent(QCloseEvent *event)
{
    TfrmProduct::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
