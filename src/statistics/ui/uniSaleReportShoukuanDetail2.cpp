#include "statistics/ui/uniSaleReportShoukuanDetail2.h"

TfrmSaleReportShoukuanDetail2::TfrmSaleReportShoukuanDetail2(QSqlDatabase db, QWidget *owner)
    : TfrmSaleReportShoukuanDetail(std::move(db), LedgerKind::Contract, owner)
{
}
