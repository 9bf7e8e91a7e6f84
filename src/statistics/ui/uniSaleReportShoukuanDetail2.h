#pragma once
// The receivables ledger of one contract number ("应收款收款明细表(按合同)").

#include "statistics/ui/uniSaleReportShoukuanDetail.h"

class TfrmSaleReportShoukuanDetail2 : public TfrmSaleReportShoukuanDetail {
    Q_OBJECT

public:
    explicit TfrmSaleReportShoukuanDetail2(QSqlDatabase db, QWidget *owner = nullptr);
};
