#include "statistics/ui/uniSaleReportFPDetail.h"

#include "platform/CommandGuard.h"
#include "platform/GridCells.h"
#include "platform/StringGrid.h"
#include "sales/DocumentLists.h"
#include "statistics/BuildStatistic.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TfrmSaleReportFPDetail::TfrmSaleReportFPDetail(QSqlDatabase db, QWidget *owner)
    : StatDetailWindow(std::move(db), QStringLiteral("客户销售明细表(按客户)"), QStringLiteral("客户名称:"), owner),
      edinvoice(new QComboBox)
{
    edinvoice->setObjectName(QStringLiteral("edinvoice"));
    edinvoice->setEditable(true);
    edinvoice->setInsertPolicy(QComboBox::NoInsert);
    edinvoice->addItems({QStringLiteral("出货已开票"), QStringLiteral("已出货没开票")});
    edinvoice->setCurrentText(QString());
    conditionBar()->insertWidget(2, new QLabel(QStringLiteral("开    票:")));
    conditionBar()->insertWidget(3, edinvoice);
    edcs->addItems(CustomerNames(m_db));
    edcs->setCurrentText(QString());
    resize(std::max(width(), 1100), height());
}

void TfrmSaleReportFPDetail::SetInvoicing(const QString &status) { edinvoice->setCurrentText(status); }

StatConditions TfrmSaleReportFPDetail::conditions() const
{
    StatConditions c = Conditions();
    c.invoicing = edinvoice->currentText().trimmed();
    return c;
}

void TfrmSaleReportFPDetail::Build()
{
    DisabledWhile busy{sbsearch};
    WaitCursor wait;
    BuildStatistic(m_db, StatView::InvoicingDetail, conditions(), StatFormats::FromParameters(), advgrid->cells());
    advgrid->autoSizeColumns();
}

QString TfrmSaleReportFPDetail::SheetName() const
{
    return StatSheetName(StatView::InvoicingDetail, conditions(), StatFormats::FromParameters());
}
