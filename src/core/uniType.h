#pragma once
// Process-wide types shared by every window: the loaded system parameters,
// the record behind every class-tree node and an export request.

#include <QString>

struct TSysParas {
    QString UserName;
    QString Title;
    QString ShortTitle;
    QString LatinTitle;
    QString Version;
    QString AppPath;  // the program home, with a trailing slash
    QString Password;
    QString QtyFormat;
    QString PriceFormat;
    QString AmountFormat;
    QString BillPrefix;
    QString QuotePrefix;
    QString ReceiptPrefix;
    QString DefaultUnit;
    QString DefaultCustomer;
    QString ShowCapitals;
    QString LineSource;
    QString DuplicateMode;
    QString RequiredFields;
    QString AutoSaveOnPrint;
    QString SaveHint;
    QString BillAutoPersonalCost;
    QString QuoteAutoPersonalCost;
    QString PadEmptyRows;
    QString ConsumptionColumn;
    QString WasteInCost;
    // Display format of dates in lists and file names (the desktop's short date
    // format on the original platform; a stored setting here).
    QString DateFormat;
};

// The one instance, filled by LoadSysParas and changed by the settings window.
extern TSysParas SysParas;

struct TBases {
    int ID = 0;
    int ParentID = 0;
    QString Name;
    QString TableName;
};

struct TSAVEGRID {
    QString FileName;  // empty: ask the user
    QString SheetName;
};

namespace AppTexts {
inline const QString MessageTitle = QStringLiteral("Velqor(CABLE)科技");
inline const QString ApplicationTitle = QStringLiteral("Velqor电缆Tandrel");
inline const QString Title = QStringLiteral("Velqor科技 - 电缆Tandrel(销售版)");
inline const QString ShortTitle = QStringLiteral("Velqor电缆Tandrel(销售版)");
inline const QString LatinTitle = QStringLiteral("VELQOR SALE BUSINESS");
inline const QString Version = QStringLiteral("TDL V2.0");
inline const QString InstanceIdentity = QStringLiteral("{8975E785-F10D-4F3A-8303-BB27CDCB61D3}");
inline const QString MakerWebAddress = QStringLiteral("https://www.velqor.cn");
inline const QString DefaultDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace AppTexts
