// The designer's menus, first tool bar and right-button menu.
#include "report/designer/creport.h"

#include "platform/GlyphIcon.h"
#include "report/preview/ReportControlWidget.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>

namespace {
const QColor kFile(40, 100, 160), kLine(40, 130, 80), kCell(150, 100, 30), kLook(130, 60, 140), kView(90, 90, 90);
}  // namespace

void TCreportForm::buildMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("文件(&F)"));
    file->addAction(QStringLiteral("打开(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O), this, &TCreportForm::openFile);
    file->addAction(QStringLiteral("关闭(&C)"), this, &TCreportForm::CloseFile);
    file->addAction(QStringLiteral("保存"), QKeySequence(Qt::Key_F2), this, &TCreportForm::Save);
    file->addAction(QStringLiteral("保存为(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &TCreportForm::saveAs);
    m_recent = file->addMenu(QStringLiteral("最近设计的文件"));
    file->addAction(QStringLiteral("报表属性设置(&M)"), this, &TCreportForm::pageSettings);
    file->addAction(QStringLiteral("打印"), QKeySequence(Qt::CTRL | Qt::Key_P), this, &TCreportForm::print);
    file->addAction(QStringLiteral("退出(&X)"), QKeySequence(Qt::ALT | Qt::Key_F4), this, &QWidget::close);
    connect(file, &QMenu::aboutToShow, this, &TCreportForm::fillRecentMenu);

    // Undo ends in-place editing first, so that the typing is a step of its own.
    QMenu *edit = bar->addMenu(QStringLiteral("编辑(&E)"));
    QAction *undo = edit->addAction(QStringLiteral("撤销(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z), this, [this] {
        m_page->EndEdit();
        m_undo->undo();
    });
    QAction *redo = edit->addAction(QStringLiteral("重做(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Y), this, [this] {
        m_page->EndEdit();
        m_undo->redo();
    });
    undo->setObjectName(QStringLiteral("actUndo"));
    redo->setObjectName(QStringLiteral("actRedo"));
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(m_undo, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);

    QMenu *table = bar->addMenu(QStringLiteral("表格(&T)"));
    table->addAction(QStringLiteral("新建表格(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N), this, &TCreportForm::newTable);
    // clang-format off
    const std::pair<const char *, std::function<void()>> commands[] = {
        {"插入行(&I)", [this] { tableEdit(QStringLiteral("插入行"), [this] { return m_page->control().InsertLine(); }); }},
        {"添加行(&A)", [this] {
             if (currentCell())
                 tableEdit(QStringLiteral("添加行"), [this] { return m_page->control().AddLine(); });
         }},
        {"删除行(&D)", [this] { tableEdit(QStringLiteral("删除行"), [this] { return m_page->control().DeleteLine(); }); }},
        {"插入单元格", [this] { tableEdit(QStringLiteral("插入单元格"), [this] { return m_page->control().InsertCell(); }); }},
        {"添加单元格", [this] { tableEdit(QStringLiteral("添加单元格"), [this] { return m_page->control().AddCell(); }); }},
        {"删除单元格", [this] { tableEdit(QStringLiteral("删除单元格"), [this] { return m_page->control().DeleteCell(); }); }},
        {"合并单元格(&C)", [this] { tableEdit(QStringLiteral("合并单元格"), [this] { return m_page->control().CombineCells(); }); }},
        {"纵向拆分单元格", [this] { splitIntoPieces(); }},
        {"拆分单元格(&L)", [this] { splitBlock(); }},
        {"边框线", [this] { borders(); }},
        {"斜线", [this] { diagonals(); }},
        {"字体...", [this] { font(); }},
        {"颜色...", [this] { colors(); }},
        {"插入变量", [this] { insertReference(false); }},
        {"插入字段", [this] { insertReference(true); }},
    };
    // clang-format on
    // The right-button menu repeats the table commands under shorter names.
    const char *popupNames[] = {"插入行",     "添加行",     "删除行",         "插入单元格", "添加单元格",
                                "删除单元格", "合并单元格", "拆分纵向单元格", "拆分单元格", "边框线",
                                "斜线",       "字体...",    "颜色...",        "插入变量",   "插入字段"};
    m_popup = new QMenu(this);
    for (size_t i = 0; i < std::size(commands); ++i) {
        table->addAction(QString::fromUtf8(commands[i].first), this, commands[i].second);
        m_popup->addAction(QString::fromUtf8(popupNames[i]), this, commands[i].second);
    }
}

void TCreportForm::buildToolBar(QToolBar *bar)
{
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto button = [&](const char *name, const char *hint, const char *glyph, const QColor &tile,
                      const std::function<void()> &run) {
        QAction *action = bar->addAction(GlyphIcon(QString::fromUtf8(glyph), tile), QString::fromUtf8(hint), this, run);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    auto edit = [this](const char *name, bool (TReportControl::*op)()) {
        return
            [this, name, op] { tableEdit(QString::fromUtf8(name), [this, op] { return (m_page->control().*op)(); }); };
    };
    button("SpeedButton2", "打开report文件", "开", kFile, [this] { openFile(); });
    button("SpeedButton23", "新建表格", "新", kFile, [this] { newTable(); });
    button("SpeedButton5", "关闭当前文件", "关", kFile, [this] { CloseFile(); });
    button("SpeedButton3", "保存", "存", kFile, [this] { Save(); });
    button("SpeedButton6", "打印设置", "设", kFile, [this] { pageSettings(); });
    button("SpeedButton11", "打印", "印", kFile, [this] { print(); });
    bar->addSeparator();
    button("SpeedButton24", "插入一行表格", "插", kLine, edit("插入行", &TReportControl::InsertLine));
    button("SpeedButton25", "添加一行表格", "添", kLine, [this] {
        if (currentCell())
            tableEdit(QStringLiteral("添加行"), [this] { return m_page->control().AddLine(); });
    });
    button("SpeedButton26", "删除一行表格", "删", kLine, edit("删除行", &TReportControl::DeleteLine));
    bar->addSeparator();
    button("SpeedButton28", "添加单元格", "添", kCell, edit("添加单元格", &TReportControl::AddCell));
    button("SpeedButton17", "插入一个单元格", "插", kCell, edit("插入单元格", &TReportControl::InsertCell));
    button("SpeedButton29", "删除单元格", "删", kCell, edit("删除单元格", &TReportControl::DeleteCell));
    button("SpeedButton1", "合并单元格", "合", kCell, edit("合并单元格", &TReportControl::CombineCells));
    button("SpeedButton13", "纵向拆分单元格", "拆", kCell, [this] { splitIntoPieces(); });
    button("SpeedButton14", "拆分单元格", "拆", kLook, [this] { splitBlock(); });
    bar->addSeparator();
    button("SpeedButton30", "单元格边框设置", "框", kLook, [this] { borders(); });
    button("SpeedButton31", "单元格斜线设置", "斜", kLook, [this] { diagonals(); });
    button("SpeedButton32", "字体设置", "字", kLook, [this] { font(); });
    button("SpeedButton33", "单元格颜色设置", "色", kLook, [this] { colors(); });
    bar->addSeparator();
    button("SpeedButton8", "宿放为窗口大小", "适", kView, [this] { bestFit(); });
    button("SpeedButton12", "放大", "+", kView, [this] { applyZoom(m_zoom.Zoom() + ZoomLimits::Step); });
    button("SpeedButton15", "缩小", "−", kView, [this] { applyZoom(m_zoom.Zoom() - ZoomLimits::Step); });
    bar->addSeparator();
    m_readOnly = bar->addAction(QStringLiteral("只读"));
    m_readOnly->setObjectName(QStringLiteral("spReadOnly"));
    m_readOnly->setToolTip(QStringLiteral("单元格只读"));
    m_readOnly->setCheckable(true);
    connect(m_readOnly, &QAction::triggered, this, &TCreportForm::readOnly);
    m_qrCode = bar->addAction(QStringLiteral("二维码"));
    m_qrCode->setObjectName(QStringLiteral("spQrCode"));
    m_qrCode->setToolTip(QStringLiteral("单元格的文字印成二维码"));
    m_qrCode->setCheckable(true);
    connect(m_qrCode, &QAction::triggered, this, &TCreportForm::qrCode);
    bar->addSeparator();
    button("SpeedButton7", "退出", "退", kView, [this] { close(); });
    for (QAction *action : bar->actions())
        if (QWidget *w = bar->widgetForAction(action))
            w->setObjectName(action->objectName());
}

void TCreportForm::fillRecentMenu()
{
    m_recent->clear();
    const QStringList files = m_settings.RecentFiles();
    for (int n = 0; n < files.size(); ++n) {
        const QString path = files.at(n);
        m_recent->addAction(QStringLiteral("&%1 %2").arg(n + 1).arg(path), this, [this, path] {
            if (askToSave())
                OpenTemplate(path);
        });
    }
    m_recent->setEnabled(!files.isEmpty());
}
