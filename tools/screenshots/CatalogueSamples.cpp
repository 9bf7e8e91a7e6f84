#include "CatalogueSamples.h"

#include "app/uniMain.h"
#include "core/uniData.h"
#include "core/uniType.h"
#include "costing/StructuralCost.h"
#include "costing/ui/uniAddBOM.h"
#include "costing/ui/uniBOM.h"
#include "costing/ui/uniChangePrice.h"
#include "costing/ui/uniConstruct.h"
#include "costing/ui/uniMaterial.h"
#include "costing/ui/uniMetalPrice.h"
#include "platform/Clock.h"
#include "platform/GridCells.h"
#include "platform/Spreadsheet.h"
#include "platform/StringGrid.h"
#include "products/ui/ProductClassPanel.h"
#include "products/ui/ProductListPanel.h"
#include "products/ui/uniAddGuige.h"
#include "products/ui/uniImport.h"
#include "products/ui/uniProduct.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTreeWidget>
#include <cmath>

QWidget *MakeMaterialSample(const QSqlDatabase &db)
{
    auto *w = new TfrmMaterial(db);
    w->tvmaterial()->setCurrentItem(w->tvmaterial()->topLevelItem(0));
    w->advgrid()->setCurrentCell(4, 2);
    return w;
}

QWidget *MakePriceLogSample(const QSqlDatabase &db)
{
    // Two prices typed into the material list leave two entries.
    TfrmMaterial material(db);
    material.tvmaterial()->setCurrentItem(material.tvmaterial()->topLevelItem(0));
    material.advgrid()->cells().editCell(4, 1, QStringLiteral("61.2"));
    material.advgrid()->cells().editCell(4, 2, QStringLiteral("23.85"));
    return new TfrmChangePrice(db);
}

QWidget *MakeProductSample(const QSqlDatabase &db)
{
    auto *w = new TfrmProduct(db);
    QTreeWidget *tree = w->classPanel()->tree();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    w->productPanel()->grid()->setCurrentCell(4, 3);
    return w;
}

QWidget *MakeProductDialogSample(const QSqlDatabase &db)
{
    return new TfrmAddGuige(db, 4, QStringLiteral("交联聚乙烯绝缘电力电缆"), 5);
}

QWidget *MakeImportSample(const QSqlDatabase &db, const QString &home)
{
    // A sheet as a user keeps it: a header row, a blank row and column between data.
    GridCells sheet;
    sheet.setColumnCount(5);
    sheet.setRowCount(6);
    sheet.setColumnWidth(0, 0);
    const QStringList rows[] = {
        {QStringLiteral("电力电缆"), QStringLiteral("YJV22"), QStringLiteral("3*95+1*50"), {}, QStringLiteral("米")},
        {QStringLiteral("电力电缆"), QStringLiteral("YJV22"), QStringLiteral("3*120+1*70"), {}, QStringLiteral("米")},
        {},
        {QStringLiteral("控制电缆"), QStringLiteral("KVV"), QStringLiteral("4*1.5"), {}, QStringLiteral("米")},
        {QStringLiteral("控制电缆"), QStringLiteral("KVV"), QStringLiteral("7*2.5"), {}, QStringLiteral("米")},
        {QStringLiteral("电力电缆"), QStringLiteral("YJV"), QStringLiteral("3*4"), {}, QStringLiteral("米")},
    };
    const QStringList headers = {
        QStringLiteral("产品名称"), QStringLiteral("型号"), QStringLiteral("规格"), {}, QStringLiteral("计量单位")};
    for (int c = 0; c < headers.size(); ++c)
        sheet.setCell(c + 1, 0, headers.at(c));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            sheet.setCell(c + 1, r + 1, rows[r].at(c));
    const QString path = QDir(home).filePath(QStringLiteral("新产品.xlsx"));
    WriteGridXlsx(sheet, path, QStringLiteral("产品"));

    auto *w = new TfrmImport(db, 4, QStringLiteral("交联聚乙烯绝缘电力电缆"));
    w->SetFileName(path);
    w->LoadSheet();
    w->grid()->setCurrentCell(1, 1);
    w->DeleteSelectedRows();  // the header row
    w->ImportRows();          // YJV 3*4 is in the catalogue: its row turns blue
    return w;
}

QWidget *MakeBomSample(const QSqlDatabase &db)
{
    auto *w = new TfrmBOM(db);
    QTreeWidget *tree = w->classPanel()->tree();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    w->productPanel()->grid()->setCurrentCell(4, 2);
    return w;
}

QWidget *MakeBomLineSample(const QSqlDatabase &db)
{
    auto *w = new TfrmAddBOM(db, 2, QStringLiteral("YJV"), QStringLiteral("3*10"), 2);
    w->classTree()->setCurrentItem(w->classTree()->topLevelItem(1));
    return w;
}

QWidget *MakeConstructSample(const QSqlDatabase &db)
{
    const QString model = QStringLiteral("YJV22"), spec = QStringLiteral("3*150+1*70");
    return new TfrmConstruct(db, int(FindProduct(db, model, spec)), model, spec);
}

void StoreSampleMetalPrices(const QSqlDatabase &db)
{
    // A slow rise with a dip, as copper moved over a quarter; aluminium calmer.
    QList<MetalPrice> prices;
    const QDate today = Today();
    for (int back = 92; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        if (day.dayOfWeek() > 5)
            continue;
        const double t = 92 - back;
        const double copper = 69800 + t * 30 + 900 * std::sin(t / 9.0) + (int(t * 37) % 7) * 40;
        const double aluminium = 18900 + t * 6 + 260 * std::sin(t / 11.0) + (int(t * 53) % 5) * 15;
        prices << MetalPrice{Metal::Copper, day, std::round(copper / 10) * 10, QStringLiteral("长江现货1#铜")}
               << MetalPrice{Metal::Aluminium, day, std::round(aluminium / 10) * 10, QStringLiteral("长江现货A00铝")};
    }
    StoreMetalPrices(db, prices);
}

QWidget *MakeMetalPriceSample(const QSqlDatabase &db)
{
    StoreSampleMetalPrices(db);
    auto *w = new TfrmMetalPrice(db);
    w->grid()->setCurrentCell(2, w->grid()->cells().rowCount());
    return w;
}

QWidget *MakeMainWindowMetalSample(const QSqlDatabase &db)
{
    StoreSampleMetalPrices(db);
    auto *mainWindow = new TfrmMain(*frmData, false);
    mainWindow->resize(1280, 800);
    mainWindow->show();  // the work area has its size before the window opens in it
    QCoreApplication::processEvents();
    mainWindow->RunCommand(QStringLiteral("金属价格"));
    return mainWindow;
}
