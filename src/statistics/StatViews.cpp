#include "statistics/StatViews.h"

#include "platform/Periods.h"

#include <algorithm>

namespace {
QString S(const char *text) { return QString::fromUtf8(text); }
}  // namespace

const QList<StatViewInfo> &StatViews()
{
    // clang-format off
    static const QList<StatViewInfo> views = {
        {StatView::Records, S("records"), 0, S("送货-记录表")},
        {StatView::ByCustomer, S("by-customer"), 1, S("按客户")},
        {StatView::ByProduct, S("by-product"), 1, S("按产品")},
        {StatView::ByCustomerProduct, S("by-customer-product"), 1, S("按客户-产品")},
        {StatView::ByProductCustomer, S("by-product-customer"), 1, S("按产品-客户")},
        {StatView::ByCustomerContract, S("by-customer-contract"), 1, S("按客户-合同")},
        {StatView::ByCustomerInvoicing, S("by-customer-invoicing"), 1, S("按客户-开票情况")},
        {StatView::ByCustomerInvoice, S("by-customer-invoice"), 1, S("按客户-发票号")},
        {StatView::QuotesContract, S("quotes-contract"), 2, S("统计合同项")},
        {StatView::QuotesNonContract, S("quotes-noncontract"), 2, S("统计非合同项")},
        {StatView::QuotesAll, S("quotes-all"), 2, S("全部统计")},
        {StatView::Receipts, S("receipts"), 3, S("回款-记录表")},
        {StatView::ReceivablesCustomer, S("receivables-customer"), 4, S("按客户")},
        {StatView::ReceivablesContract, S("receivables-contract"), 4, S("按合同")},
        {StatView::Aging, S("aging"), 4, S("账龄分析")},
        {StatView::LedgerCustomer, S("ledger-customer"), -1, S("应收款收款明细表(按客户)")},
        {StatView::LedgerContract, S("ledger-contract"), -1, S("应收款收款明细表(按合同)")},
        {StatView::InvoicingDetail, S("invoicing-detail"), -1, S("客户销售明细表(按客户)")},
    };
    // clang-format on
    return views;
}

const StatViewInfo &StatViewOf(StatView view)
{
    for (const StatViewInfo &info : StatViews())
        if (info.view == view)
            return info;
    return StatViews().first();
}

std::optional<StatView> StatViewNamed(const QString &name)
{
    for (const StatViewInfo &info : StatViews())
        if (info.name == name)
            return info.view;
    return std::nullopt;
}

QString StatPageCaption(int page)
{
    static const char *captions[] = {"送货-记录表", "送货-汇总表", "报价-记录表", "回款-记录表",
                                     "客户(合同)应收款统计"};
    return page >= 0 && page < 5 ? S(captions[page]) : QString();
}

QString StatTitle(int page) { return QStringLiteral("   统计报表 - ") + StatPageCaption(page); }

QString StatExportName(StatView view, const QDate &from, const QDate &to)
{
    const StatViewInfo &info = StatViewOf(view);
    QString name = info.page >= 0 ? StatPageCaption(info.page) : info.caption;
    const auto samePage = [&info](const StatViewInfo &other) { return other.page == info.page; };
    if (info.page >= 0 && std::count_if(StatViews().begin(), StatViews().end(), samePage) > 1)
        name += QLatin1Char('-') + info.caption;
    return name + QLatin1Char('-') + PeriodFileText(from, to);
}
