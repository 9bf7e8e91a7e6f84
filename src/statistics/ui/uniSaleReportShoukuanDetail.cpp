#include "statistics/ui/uniSaleReportShoukuanDetail.h"

#include "platform/CommandGuard.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGrid.h"
#include "platform/WindowParts.h"
#include "sales/DocumentLists.h"
#include "statistics/BuildStatistic.h"
#include "statistics/ui/uniStatement.h"

#include <QHBoxLayout>

#include <QComboBox>
#include <QDateEdit>
#include <QToolButton>

namespace {
constexpr int kTypeColumn = 1, kIdColumn = 2;
}

TfrmSaleReportShoukuanDetail::TfrmSaleReportShoukuanDetail(QSqlDatabase db, QWidget *owner)
    : TfrmSaleReportShoukuanDetail(std::move(db), LedgerKind::Customer, owner)
{
}

TfrmSaleReportShoukuanDetail::TfrmSaleReportShoukuanDetail(QSqlDatabase db, LedgerKind kind, QWidget *owner)
    : StatDetailWindow(db,
                       kind == LedgerKind::Customer ? QStringLiteral("应收款收款明细表(按客户)")
                                                    : QStringLiteral("应收款收款明细表(按合同)"),
                       kind == LedgerKind::Customer ? QStringLiteral("客户名称:") : QStringLiteral("合  同  号:"),
                       owner),
      m_kind(kind)
{
    edcs->addItems(kind == LedgerKind::Customer
                       ? CustomerNames(m_db)
                       : DistinctDocumentValues(m_db, QStringLiteral("cqsalebill"), QStringLiteral("fcontractno")));
    edcs->setCurrentText(QString());
    PrepareLedgerGrid(advgrid->cells());
    if (kind == LedgerKind::Customer) {
        QToolButton *statement = TextButton(QStringLiteral("对账单"), QStringLiteral("账"), QColor(0x8d, 0x5a, 0x2b),
                                            QStringLiteral("客户对账单"));
        statement->setObjectName(QStringLiteral("sbstatement"));
        connect(statement, &QToolButton::clicked, this, Guarded(this, [this] {
                    const StatConditions c = Conditions();
                    if (c.customer.isEmpty()) {
                        ShowInformation(LedgerKeyMissingText(m_kind), AppTexts::MessageTitle, this);
                        return;
                    }
                    OpenStatement(m_db, c.customer, c.from, c.to, this->owner());
                }));
        conditionBar()->insertWidget(conditionBar()->indexOf(sbexcel), statement);
    }
    connect(advgrid, &StringGrid::cellDoubleClicked, this,
            [this](int, int row) { RunGuarded(this, [&] { openRow(row); }); });
}

void TfrmSaleReportShoukuanDetail::Build()
{
    DisabledWhile busy{sbsearch};
    WaitCursor wait;
    if (!FillLedger(m_db, advgrid->cells(), m_kind, Conditions(), StatFormats::FromParameters())) {
        ShowInformation(LedgerKeyMissingText(m_kind), AppTexts::MessageTitle, this);
        edcs->setFocus();
        return;
    }
    advgrid->autoSizeColumns();
}

QString TfrmSaleReportShoukuanDetail::SheetName() const
{
    return StatSheetName(StatView::LedgerCustomer, Conditions(), StatFormats::FromParameters());
}

void TfrmSaleReportShoukuanDetail::openRow(int row)
{
    const GridCells &cells = advgrid->cells();
    const QString id = cells.cell(kIdColumn, row).trimmed();
    if (row < 1 || id.isEmpty())
        return;
    if (cells.cell(kTypeColumn, row) == QStringLiteral("2"))
        emit receiptChosen(id.toInt());
    else
        emit billChosen(id.toInt());
}

TfrmSaleReportShoukuanDetail *OpenCustomerLedger(QSqlDatabase db, const QString &customer, const QDate &from,
                                                 const QDate &to, QWidget *owner)
{
    auto *w = new TfrmSaleReportShoukuanDetail(std::move(db), owner);
    w->SetConditions(customer, from, to);
    w->Open();
    return w;
}
