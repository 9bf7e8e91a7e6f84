// The product import window on spreadsheets made by other programs.
#include "CatalogueTestUtil.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGrid.h"
#include "products/ui/uniImport.h"
#include "support/TestDataFile.h"
#include "support/TestStatements.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {
// Sheet 产品 of the fixtures: a header row, data with a blank row and a blank
// column between, and a second sheet.
QString fixture(const QString &name)
{
    return qEnvironmentVariable("TANDREL_SOURCE_DIR") + QStringLiteral("/tests/platform/fixtures/") + name;
}

QList<QStringList> gridRows(const StringGrid *grid)
{
    const GridCells &cells = grid->cells();
    QList<QStringList> rows;
    for (int r = 0; r <= cells.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c <= cells.columnCount(); ++c)
            row << cells.cell(c, r);
        rows << row;
    }
    return rows;
}

void selectBlock(StringGrid *grid, int firstRow, int lastRow, int firstCol, int lastCol)
{
    QAbstractItemModel *m = grid->model();
    grid->selectionModel()->select(
        QItemSelection(m->index(firstRow - 1, firstCol - 1), m->index(lastRow - 1, lastCol - 1)),
        QItemSelectionModel::ClearAndSelect);
}

QPushButton *button(const QWidget &window, const QString &caption)
{
    for (QPushButton *b : window.findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

int productCount(const TestDataFile &f) { return f.value("select count(*) from cqproduct").toInt(); }
}  // namespace

class TestImportWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Without the fixtures, loading would open a file dialog and wait for ever.
        QVERIFY(QFile::exists(fixture("products.xls")));
    }

    void loadDropsBlankRowsAndColumns_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << "products.xls";
        QTest::newRow("xlsx") << "products.xlsx";
    }
    void loadDropsBlankRowsAndColumns()
    {
        QFETCH(QString, file);
        TestDataFile f;
        TfrmImport w(f.db(), 3, "交联电缆");
        QCOMPARE(w.windowTitle(), QString("导入电缆规格"));
        QVERIFY(!w.importButton()->isEnabled());
        w.SetFileName(fixture(file));
        QCOMPARE(w.fileBox()->text(), fixture(file));
        QCOMPARE(w.sheetBox()->count(), 2);
        QCOMPARE(w.sheetBox()->currentText(), QString("产品"));
        w.LoadSheet();
        QCOMPARE(gridRows(w.grid()), (QList<QStringList>{{"", "产品名称", "型号", "规格", "计量单位"},
                                                         {"1", "产品名称", "型号", "规格", "计量单位"},
                                                         {"2", "电力电缆", "YJV", "3*4", "米"},
                                                         {"3", "控制电缆", "KVV", "0042", "12.5"},
                                                         {"4", "x", "3", "", "-1.25"}}));
        QVERIFY(w.importButton()->isEnabled());
        QCOMPARE(w.grid()->cells().columnWidth(0), 35);
    }

    void oneExistingProductBlocksTheImport()
    {
        TestDataFile f;
        AddSmallCatalogue(f.db());
        RunSql(f.db(), "update cqproduct set FXinghao='yjv', FGuige='3*4' where FModelID=1");
        TfrmImport w(f.db(), 4, "塑力电缆");
        w.SetFileName(fixture("products.xlsx"));
        w.LoadSheet();
        MessageBoxHook hook;
        QList<bool> barShown;  // at every step of the check
        connect(w.progressBar(), &QProgressBar::valueChanged, &w, [&] { barShown << !w.progressBar()->isHidden(); });
        w.ImportRows();
        QCOMPARE(barShown, (QList<bool>{true, true, true, true}));
        QCOMPARE(productCount(f), 3);
        QVERIFY(!w.Imported());
        const GridCells &cells = w.grid()->cells();
        QCOMPARE(cells.background(0, 2), QColor(Qt::blue));  // YJV 3*4 in another letter case
        for (int row : {1, 3, 4})
            QCOMPARE(cells.background(0, row), QColor(Qt::white));
        QCOMPARE(hook.shown().size(), 1);
        QVERIFY(w.importButton()->isEnabled());
        QVERIFY(w.progressBar()->isHidden());

        // Without that row everything goes in, the header row too (the user did not delete it).
        selectBlock(w.grid(), 2, 2, 1, 4);
        w.DeleteSelectedRows();
        hook.clear();
        w.ImportRows();
        QCOMPARE(hook.texts(), QStringList{"在型号【塑力电缆】下成功导入了【3】个规格。"});
        QVERIFY(w.Imported());
        QCOMPARE(JoinedRows(f.db(), "select FModelID, FXinghao, FGuige, FIndex from cqproduct "
                                    "where FClassID=4 and FModelID>3 order by FModelID"),
                 QString("4:型号:规格:2,5:KVV:0042:3,6:3::4"));
    }

    void deleteSelectedRowsAndColumns()
    {
        TestDataFile f;
        TfrmImport w(f.db(), 3, "交联电缆");
        w.SetFileName(fixture("products.xls"));
        w.LoadSheet();
        StringGrid *grid = w.grid();
        selectBlock(grid, 1, 4, 2, 2);
        w.DeleteSelectedColumns();
        // The headers name positions: the unit column is now the third.
        QCOMPARE(gridRows(grid).at(0), (QStringList{"", "产品名称", "型号", "规格"}));
        QCOMPARE(gridRows(grid).at(2), (QStringList{"2", "电力电缆", "3*4", "米"}));
        selectBlock(grid, 1, 2, 1, 3);
        w.DeleteSelectedRows();
        QCOMPARE(gridRows(grid).at(1), (QStringList{"1", "控制电缆", "0042", "12.5"}));
        selectBlock(grid, 1, 2, 1, 3);
        w.DeleteSelectedRows();
        QCOMPARE(grid->cells().rowCount(), 1);  // one empty row stays
        QCOMPARE(gridRows(grid).at(1), (QStringList{"1", "", "", ""}));
        selectBlock(grid, 1, 1, 1, 3);
        w.DeleteSelectedColumns();
        QCOMPARE(grid->cells().columnCount(), 1);
    }

    void unreadableFileChangesNothing()
    {
        TestDataFile f;
        const QString copy = f.path("products.xlsx");
        QVERIFY(QFile::copy(fixture("products.xlsx"), copy));
        TfrmImport w(f.db(), 3, "交联电缆");
        w.SetFileName(copy);
        QVERIFY(QFile::remove(copy));
        MessageBoxHook hook;
        w.LoadSheet();
        QCOMPARE(hook.texts(), QStringList{"导入过程发生错误，请检查EXCEL文件是否已被删除。"});
        QCOMPARE(w.grid()->cells().rowCount(), 1);
        QVERIFY(!w.importButton()->isEnabled());

        // A file that is no workbook at all lists no sheet, and the message says so.
        QFile bad(f.path("bad.xls"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a workbook");
        bad.close();
        hook.clear();
        w.SetFileName(bad.fileName());
        QCOMPARE(hook.texts(), QStringList{"导入过程发生错误：文件【" + bad.fileName() + "】不是 EXCEL 文件。"});
        QCOMPARE(w.sheetBox()->count(), 0);
    }

    // A file that cannot be read after another was loaded: the earlier rows
    // are gone from the grid and 数据导入 is off, so nothing can be imported
    // under the wrong file; the message gives the reason.
    void failedReadEmptiesTheGrid_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a cell at XFD1048576") << "cell_at_XFD1048576.xlsx"
                                              << "工作表太大";
        QTest::newRow("dimensions of 65536 x 256") << "dimensions_65536x256.xls"
                                                   << "工作表太大";
    }
    void failedReadEmptiesTheGrid()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        TestDataFile f;
        TfrmImport w(f.db(), 3, "交联电缆");
        w.SetFileName(fixture("products.xlsx"));
        w.LoadSheet();
        QVERIFY(w.importButton()->isEnabled());
        MessageBoxHook hook;
        w.SetFileName(fixture(file));  // an .xls is checked here already: its sheet list costs as much
        if (w.sheetBox()->count() > 0)
            w.LoadSheet();
        QCOMPARE(hook.shown().size(), 1);
        QVERIFY2(hook.lastText().startsWith("导入过程发生错误：") && hook.lastText().contains(reason),
                 qPrintable(hook.lastText()));
        QCOMPARE(gridRows(w.grid()),
                 (QList<QStringList>{{"", "产品名称", "型号", "规格", "计量单位"}, {"", "", "", "", ""}}));
        QVERIFY(!w.importButton()->isEnabled());
        QCOMPARE(productCount(f), 0);
    }

    void noSheetChosenAsksForAFile()
    {
        TestDataFile f;
        TfrmImport w(f.db(), 3, "交联电缆");
        MessageBoxHook hook;
        bool dialogShown = false;
        QVERIFY(AnswerModal<QFileDialog>([&] { w.LoadSheet(); },
                                         [&dialogShown](QFileDialog *d) {
                                             dialogShown = true;
                                             d->reject();
                                         }));
        QCOMPARE(hook.texts(), QStringList{"请先选择一个含有符合要求的产品信息的EXCEL文件。"});
        QVERIFY(dialogShown);
    }

    void failedStatementIsShownAndTheWindowGoesOn()
    {
        TestDataFile f;
        RefuseWrites(f.db(), "refuse", "before insert on cqproduct", "new.FXinghao='KVV'", "refused by trigger");
        TfrmImport w(f.db(), 3, "交联电缆");
        w.SetFileName(fixture("products.xlsx"));
        w.LoadSheet();
        bool buttonEnabledMeanwhile = true;
        connect(w.progressBar(), &QProgressBar::valueChanged, &w,
                [&] { buttonEnabledMeanwhile = buttonEnabledMeanwhile && w.importButton()->isEnabled(); });
        int secondSlotRuns = 0;
        connect(w.importButton(), &QPushButton::clicked, &w, [&] { ++secondSlotRuns; });
        MessageBoxHook hook;
        QTest::mouseClick(w.importButton(), Qt::LeftButton);

        // The box: the import's plain sentences; the statement and the
        // database's words only behind the details button.
        QCOMPARE(hook.shown().size(), 1);
        const ShownMessage &box = hook.shown().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QString("Velqor(CABLE)科技"));
        QCOMPARE(box.text, QString("导入过程中处理表格时出现问题，请检查表格是否按要求进行了调整。\n"
                                   "注意：红字颜色标示的行和列可能存在问题。\n"
                                   "数据库操作失败，数据没有改变。"));
        for (const char *technical : {"refused by trigger", "insert", "cqproduct"}) {
            QVERIFY2(!box.text.contains(technical, Qt::CaseInsensitive), technical);
            QVERIFY2(box.details.contains(technical, Qt::CaseInsensitive), technical);
        }
        // Nothing stored; the button was disabled while the command ran and is
        // enabled again; the cursor is the user's again; the next slot ran.
        QCOMPARE(productCount(f), 0);
        QVERIFY(!w.Imported());
        QVERIFY(!buttonEnabledMeanwhile);
        QVERIFY(w.importButton()->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(w.progressBar()->isHidden());
        QCOMPARE(secondSlotRuns, 1);

        // The window still works: without the row the trigger refuses, the rest goes in.
        selectBlock(w.grid(), 3, 3, 1, 4);
        QTest::mouseClick(button(w, "删除选中行"), Qt::LeftButton);
        hook.clear();
        QTest::mouseClick(w.importButton(), Qt::LeftButton);
        QCOMPARE(hook.texts(), QStringList{"在型号【交联电缆】下成功导入了【3】个规格。"});
        QCOMPARE(productCount(f), 3);
        QCOMPARE(secondSlotRuns, 2);
    }
};

QTEST_MAIN(TestImportWindow)
#include "test_import_window.moc"
