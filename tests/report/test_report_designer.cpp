// The template designer: file commands with the recent-file list, the saved
// flag and the close question, table commands through menus and dialogs with
// their messages, the second tool bar, undo and redo, zoom, and the command
// line.
#include "ReportTestUtil.h"
#include "platform/MessageBoxes.h"
#include "report/designer/CellFormatBar.h"
#include "report/designer/NewDialog.h"
#include "report/designer/creport.h"
#include "report/designer/uniVarFieldList.h"
#include "report/designer/vsplit.h"
#include "report/preview/ReportControlWidget.h"
#include "report/run/ReportRunTime.h"
#include "support/ModalAnswer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

using namespace ReportTest;

namespace {
struct Designer {
    QTemporaryDir dir;
    MessageBoxHook boxes;
    std::unique_ptr<TCreportForm> form;
    Designer()
    {
        form = std::make_unique<TCreportForm>(nullptr, dir.filePath("Tabrix.ini"));
        form->setWindowState(Qt::WindowNoState);
        form->resize(1200, 900);
        form->show();
    }
    // A template of 2 lines of 3 cells, saved at dir/name.
    QString makeTemplate(const QString &name)
    {
        TReportControl control;
        for (int r = 0; r < 2; ++r)
            addLine(control, {100, 100, 100}, {QString("%1a").arg(r), QString("%1b").arg(r), QString("%1c").arg(r)});
        control.UpdateLines();
        const QString path = dir.filePath(name);
        control.SaveToFile(path);
        return path;
    }
    TReportControl &page() { return form->Page()->control(); }
    TReportCell *cell(int l, int c) { return page().Lines[size_t(l)]->Cell(c); }
    void select(std::initializer_list<std::pair<int, int>> cells)
    {
        page().ClearSelection();
        for (const auto &[l, c] : cells)
            page().SelectCell(cell(l, c));
    }
    QAction *menuAction(const QString &menu, const QString &text)
    {
        for (QAction *top : form->findChild<QMenuBar *>()->actions())
            if (top->text() == menu)
                for (QAction *a : top->menu()->actions())
                    if (a->text() == text)
                        return a;
        qFatal("no action %s in %s", qPrintable(text), qPrintable(menu));
    }
    void table(const QString &text) { menuAction("表格(&T)", text)->trigger(); }
    QAction *tool(const char *name) { return form->findChild<QAction *>(name); }
};
}  // namespace

class TestReportDesigner : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ReportEngineState() = TReportEngineState();
        ReportPickerLists() = TReportPickerLists();
    }

    void opening()
    {
        Designer d;
        QCOMPARE(d.form->windowTitle(), QString("[无文件名] "));
        QVERIFY(d.form->IsSaved());
        QCOMPARE(d.form->FormatBar()->fontbox->currentText(), QString("宋体"));
        QCOMPARE(d.form->FormatBar()->fontsize->currentText(), QString("9"));
        QSettings ini(d.dir.filePath("Tabrix.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value("其他/savetime").toInt(), 120000);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addRow("none") << QStringList{"tandrel"} << QString();
        QTest::addRow("file") << QStringList{"tandrel", "a.ept"} << "a.ept";
        QTest::addRow("after the home") << QStringList{"tandrel", "--home", "/h", "b.ept"} << "b.ept";
        QTest::addRow("options only") << QStringList{"tandrel", "--home", "/h", "-x"} << QString();
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QCOMPARE(CommandLineTemplate(arguments), file);
    }

    void filesAndRecentList()
    {
        Designer d;
        const QString a = d.makeTemplate("a.ept"), b = d.makeTemplate("b.ept");
        QVERIFY(d.form->OpenTemplate(a));
        QVERIFY(d.form->OpenTemplate(b));
        QVERIFY(d.form->OpenTemplate(a));
        QCOMPARE(d.form->CurrentFile(), a);
        QCOMPARE(d.form->windowTitle(), a);
        QCOMPARE(d.page().Lines.size(), size_t(2));
        // The list is read whenever the file menu opens.
        emit qobject_cast<QMenu *>(d.menuAction("文件(&F)", "打开(&O)")->parent())->aboutToShow();
        QStringList items;
        for (QAction *item : d.form->RecentMenu()->actions())
            items << item->text();
        QCOMPARE(items, QStringList({"&1 " + a, "&2 " + b}));
        // A template that is not one is refused with the format's message.
        const QString bad = writeFile(d.dir.filePath("bad.ept"), "not a template");
        QVERIFY(!d.form->OpenTemplate(bad));
        QCOMPARE(d.boxes.lastText(), QString("打开文件错误"));
        QCOMPARE(d.form->CurrentFile(), a);
    }

    void savedFlagAndCloseQuestion()
    {
        Designer d;
        const QString a = d.makeTemplate("a.ept");
        d.form->OpenTemplate(a);
        d.select({{0, 0}, {0, 1}});
        d.table("合并单元格(&C)");
        QVERIFY(!d.form->IsSaved());
        d.boxes.answerNext(QMessageBox::Cancel);
        QVERIFY(!d.form->close());
        QCOMPARE(d.boxes.shown().last().title, QString("注意"));
        QCOMPARE(d.boxes.lastText(), QString("保存文件按“是”，不保存文件按“否”，取消本次操作按“取消”"));
        QVERIFY(d.form->isVisible());
        d.boxes.answerNext(QMessageBox::Yes);
        QVERIFY(d.form->close());
        TReportControl saved;
        saved.LoadFromFile(a);
        QCOMPARE(saved.Lines[0]->CellCount(), 2);
    }

    void newTableNeverSavedClosesWithoutAsking()
    {
        Designer d;
        QVERIFY(AnswerModal<TfrmNewTable>([&] { d.table("新建表格(&N)"); },
                                          [](TfrmNewTable *dialog) {
                                              QCOMPARE(dialog->Rows(), 10);
                                              QCOMPARE(dialog->Columns(), 6);
                                              dialog->edRows->setText("4");
                                              dialog->accept();
                                          }));
        QCOMPARE(d.page().Lines.size(), size_t(4));
        QCOMPARE(d.page().Lines[0]->CellCount(), 6);
        QVERIFY(!d.form->IsSaved());
        // A second table over the first is refused.
        QVERIFY(AnswerModal<TfrmNewTable>([&] { d.table("新建表格(&N)"); },
                                          [](TfrmNewTable *dialog) { dialog->accept(); }));
        QCOMPARE(d.boxes.lastText(), QString("关闭正在编辑的文件后，才能建立新表格。"));
        QCOMPARE(d.page().Lines.size(), size_t(4));
        d.boxes.clear();
        QVERIFY(d.form->close());
        QVERIFY(d.boxes.shown().isEmpty());
    }

    void closeFile()
    {
        Designer d;
        d.form->OpenTemplate(d.makeTemplate("a.ept"));
        d.boxes.answerNext(QMessageBox::Cancel);
        d.menuAction("文件(&F)", "关闭(&C)")->trigger();
        QCOMPARE(d.boxes.lastText(), QString("确实要关闭文件吗？"));
        QCOMPARE(d.page().Lines.size(), size_t(2));
        d.menuAction("文件(&F)", "关闭(&C)")->trigger();
        QVERIFY(d.page().Lines.empty());
        QCOMPARE(d.form->windowTitle(), QString("[无文件名] "));
        QCOMPARE(d.form->CurrentFile(), QString());
    }

    void undoAndRedoOfAMerge()
    {
        Designer d;
        d.form->OpenTemplate(d.makeTemplate("a.ept"));
        d.select({{0, 0}, {1, 0}});
        d.table("合并单元格(&C)");
        QVERIFY(d.cell(0, 0)->IsMaster());
        QCOMPARE(d.cell(0, 0)->CellText, QString("0a1a"));
        QAction *undo = d.tool("actUndo"), *redo = d.tool("actRedo");
        QVERIFY(undo->isEnabled() && !redo->isEnabled());
        undo->trigger();
        QVERIFY(!d.cell(0, 0)->IsMaster());
        QCOMPARE(d.cell(1, 0)->CellText, QString("1a"));
        QVERIFY(redo->isEnabled());
        redo->trigger();
        QVERIFY(d.cell(0, 0)->IsMaster());
        QCOMPARE(d.cell(0, 0)->CellText, QString("0a1a"));
        // A freshly opened file starts a new history.
        d.boxes.answerNext(QMessageBox::No);
        d.form->OpenTemplate(d.makeTemplate("b.ept"));
        QVERIFY(!undo->isEnabled());
    }

    void commandsThatNeedACell()
    {
        Designer d;
        d.form->OpenTemplate(d.makeTemplate("a.ept"));
        d.table("边框线");
        QCOMPARE(d.boxes.shown().last().title, QString("警告"));
        QCOMPARE(d.boxes.lastText(), QString("请选择单元格!!!"));
        d.table("颜色...");
        d.table("插入字段");
        QCOMPARE(d.boxes.shown().size(), 3);
        d.tool("SpeedButton10")->trigger();
        QCOMPARE(d.boxes.lastText(), QString("请先选择单元格"));
        // Diagonals, pieces and an added line need one too, but say nothing.
        d.table("斜线");
        d.table("纵向拆分单元格");
        d.table("添加行(&A)");
        QCOMPARE(d.boxes.shown().size(), 4);
        QCOMPARE(d.page().Lines.size(), size_t(2));
    }

    void splitIntoPieces()
    {
        Designer d;
        d.form->OpenTemplate(d.makeTemplate("a.ept"));
        d.select({{0, 2}});
        QVERIFY(AnswerModal<TVSplitForm>([&] { d.table("纵向拆分单元格"); },
                                         [](TVSplitForm *dialog) {
                                             QCOMPARE(dialog->Pieces(), 2);
                                             dialog->edPieces->setValue(4);
                                             dialog->accept();
                                         }));
        QCOMPARE(d.page().Lines[0]->CellCount(), 6);
        QCOMPARE(d.cell(0, 2)->CellWidth, 25);
    }

    void secondToolBar()
    {
        Designer d;
        d.form->OpenTemplate(d.makeTemplate("a.ept"));
        TCellFormatBar *bar = d.form->FormatBar();
        // A press shows the cell's settings.
        d.cell(1, 1)->SetLogFont(MakeLogFont("黑体", 14, true));
        d.cell(1, 1)->HorzAlign = 2;
        QTest::mouseClick(d.form->Page(), Qt::LeftButton, {},
                          d.cell(1, 1)->CellRect.toQRect().center() * d.form->Page()->Scale() / 100);
        QCOMPARE(ReportEngineState().CurrentCell, d.cell(1, 1));
        QCOMPARE(bar->fontbox->currentText(), QString("黑体"));
        QCOMPARE(bar->fontsize->currentText(), QString("14"));
        QVERIFY(bar->bold->isChecked() && bar->right1->isChecked() && !bar->left1->isChecked());
        QCOMPARE(d.form->Zoom(), 100);  // the press returned the page to 100 %

        emit bar->Lsum->textActivated("PageNum/");
        QCOMPARE(d.cell(1, 1)->CellText, QString("`PageNum/"));
        emit bar->CellDispFormt->textActivated("0,.00");
        QCOMPARE(d.cell(1, 1)->DisplayFormat, QString("0,.00"));
        bar->center1->click();
        QCOMPARE(d.cell(1, 1)->HorzAlign, 1);
        bar->center1->click();  // every toggle up: 3
        QCOMPARE(d.cell(1, 1)->HorzAlign, 3);
        bar->fontsize->setCurrentText("abc");  // not a size: 9
        bar->italic->click();
        QCOMPARE(d.cell(1, 1)->LogFont.PointSize(), 9);
        QVERIFY(d.cell(1, 1)->LogFont.lfItalic());
        d.tool("spReadOnly")->trigger();
        QVERIFY(d.cell(1, 1)->ReadOnly);
        for (const char *function : {"SumBefore()", "SumThrough()"}) {
            emit bar->Lsum->textActivated(function);
            QCOMPARE(d.cell(1, 1)->CellText, "`" + QString(function));
        }
        // A QR cell no longer asks its line for the height of its text.
        d.cell(1, 1)->SetCellText(QString("单号:XS20261213001;日期:2026-12-13;客户:某某电缆厂").repeated(3));
        d.page().UpdateLines();
        const int textHeight = d.cell(1, 1)->LineHeight();
        d.tool("spQrCode")->trigger();
        QVERIFY(d.cell(1, 1)->QrCode);
        QVERIFY(d.cell(1, 1)->LineHeight() < textHeight);
        d.tool("spQrCode")->trigger();
        QVERIFY(!d.cell(1, 1)->QrCode);
        QCOMPARE(d.cell(1, 1)->LineHeight(), textHeight);
    }

    void insertField()
    {
        Designer d;
        d.form->OpenTemplate(d.makeTemplate("a.ept"));
        ReportPickerLists().FieldNames = QStringList{"产品名称", "型号"};
        ReportPickerLists().VarNames = QStringList{"客户"};
        d.select({{0, 1}});
        QVERIFY(AnswerModal<TfrmVarFieldList>([&] { d.table("插入字段"); },
                                              [](TfrmVarFieldList *picker) {
                                                  QCOMPARE(picker->windowTitle(), QString("选择字段"));
                                                  QVERIFY(!picker->Tabs->isTabVisible(1));
                                                  picker->FieldList->setCurrentRow(0);
                                                  picker->DetailData->setChecked(true);
                                                  picker->accept();
                                              }));
        QCOMPARE(d.cell(0, 1)->CellText, QString("#VQ.产品名称"));
        QVERIFY(AnswerModal<TfrmVarFieldList>([&] { d.table("插入变量"); },
                                              [](TfrmVarFieldList *picker) {
                                                  QCOMPARE(picker->windowTitle(), QString("选择变量"));
                                                  picker->VarList->setCurrentRow(0);
                                                  picker->accept();
                                              }));
        QCOMPARE(d.cell(0, 1)->CellText, QString("`客户"));
        // Nothing chosen: nothing changes.
        QVERIFY(AnswerModal<TfrmVarFieldList>([&] { d.table("插入字段"); },
                                              [](TfrmVarFieldList *picker) {
                                                  picker->MainData->setChecked(true);
                                                  picker->FieldList->setCurrentRow(-1);
                                                  picker->accept();
                                              }));
        QCOMPARE(d.cell(0, 1)->CellText, QString("`客户"));
    }

    void zoomButtons()
    {
        Designer d;
        d.form->OpenTemplate(d.makeTemplate("a.ept"));
        for (int i = 0; i < 3; ++i)
            d.tool("SpeedButton15")->trigger();
        QCOMPARE(d.form->Zoom(), 70);
        QCOMPARE(d.form->Page()->Scale(), 70);
        for (int i = 0; i < 10; ++i)
            d.tool("SpeedButton15")->trigger();
        QCOMPARE(d.form->Zoom(), 10);
        d.form->resize(1200, 660);
        // trunc((660 − 160) / page height × 100)
        QCOMPARE(d.form->Zoom(), int((660 - 160) * 100.0 / d.page().PageHeight));
    }
};

QTEST_MAIN(TestReportDesigner)
#include "test_report_designer.moc"
