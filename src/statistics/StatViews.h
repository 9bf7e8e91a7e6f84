#pragma once
// Every view the statistics build: the thirteen statistics of the statistics
// window's five pages, the receivables aging, and the three detail reports.
// Each has a command-line name (tandrel-cli stats VIEW).

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

enum class StatView {
    Records,     // page 0
    ByCustomer,  // page 1
    ByProduct,
    ByCustomerProduct,
    ByProductCustomer,
    ByCustomerContract,
    ByCustomerInvoicing,
    ByCustomerInvoice,
    QuotesContract,  // page 2
    QuotesNonContract,
    QuotesAll,
    Receipts,             // page 3
    ReceivablesCustomer,  // page 4
    ReceivablesContract,
    Aging,
    LedgerCustomer,  // the detail windows
    LedgerContract,
    InvoicingDetail,
};

struct StatViewInfo {
    StatView view;
    QString name;     // on the command line
    int page;         // page of the statistics window; -1 for a detail window
    QString caption;  // the variant's radio button, or the detail window's caption
};

const QList<StatViewInfo> &StatViews();
const StatViewInfo &StatViewOf(StatView view);
std::optional<StatView> StatViewNamed(const QString &name);

// The file name an export of view over from..to offers, without extension:
// the page's caption, the variant on pages that have several, the period
// ("送货-汇总表-按客户-2026-12"); a detail view's caption and the period.
QString StatExportName(StatView view, const QDate &from, const QDate &to);
// Page captions of the statistics window, by page.
QString StatPageCaption(int page);
// The title over the pages: "   统计报表 - " and the page's caption.
QString StatTitle(int page);
