#pragma once
// The delivery lines of the customers whose names hold the condition text and
// whose invoicing status holds the 开票 text ("客户销售明细表(按客户)"), grouped
// per bill as on the records page.

#include "statistics/ui/StatDetailWindow.h"

class TfrmSaleReportFPDetail : public StatDetailWindow {
    Q_OBJECT

public:
    explicit TfrmSaleReportFPDetail(QSqlDatabase db, QWidget *owner = nullptr);
    void SetInvoicing(const QString &status);
    QComboBox *invoicingBox() const { return edinvoice; }
    void Build() override;

protected:
    QString SheetName() const override;

private:
    StatConditions conditions() const;
    QComboBox *edinvoice;
};
