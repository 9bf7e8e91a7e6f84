#pragma once
// The receivables ledger of one customer ("应收款收款明细表(按客户)") and of one
// contract ("应收款收款明细表(按合同)"): opening balance, deliveries, receipts
// and a rolling balance over a period.

#include "statistics/Ledger.h"
#include "statistics/ui/StatDetailWindow.h"

class TfrmSaleReportShoukuanDetail : public StatDetailWindow {
    Q_OBJECT

public:
    explicit TfrmSaleReportShoukuanDetail(QSqlDatabase db, QWidget *owner = nullptr);
    void Build() override;

signals:
    // A double-click on a delivery row (bill) or a receipt row: the
    // document's FInterID.
    void billChosen(int interId);
    void receiptChosen(int interId);

protected:
    TfrmSaleReportShoukuanDetail(QSqlDatabase db, LedgerKind kind, QWidget *owner);
    QString SheetName() const override;

private:
    void openRow(int row);
    LedgerKind m_kind;
};

// Opens a customer ledger for the customer and the period, shows it without
// waiting and returns it (the window deletes itself when closed). The delivery
// bill's "应收款" opens it from 2000-01-01 to 3000-01-01.
TfrmSaleReportShoukuanDetail *OpenCustomerLedger(QSqlDatabase db, const QString &customer, const QDate &from,
                                                 const QDate &to, QWidget *owner = nullptr);
