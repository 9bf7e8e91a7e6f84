#include "report/designer/creport.h"

#include "platform/MessageBoxes.h"
#include "report/designer/Border.h"
#include "report/designer/CellFormatBar.h"
#include "report/designer/Color.h"
#include "report/designer/NewDialog.h"
#include "report/designer/diagonal.h"
#include "report/designer/uniVarFieldList.h"
#include "report/designer/vsplit.h"
#include "report/model/ReportError.h"
#include "report/preview/ReportControlWidget.h"
#include "report/preview/ReportDialogs.h"
#include "report/preview/ReportPageArea.h"
#include "report/preview/ReportPrinting.h"
#include "report/preview/margink.h"
#include "report/run/ReportRunTime.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
const QString kNoFile = QStringLiteral("[无文件名] ");
// The room the designer's bars take, for best fit.
const QSize kBars(171, 160);
}  // namespace

QString CommandLineTemplate(const QStringList &arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--home"))
            ++i;
        else if (!a.startsWith(QLatin1Char('-')))
            return a;
    }
    return {};
}

TCreportForm::TCreportForm(QWidget *parent, const QString &settingsPath)
    : QDialog(parent, Qt::Window), m_settings(settingsPath)
{
    setObjectName(QStringLiteral("TCreportForm"));
    setWindowTitle(kNoFile);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(64, 128, 128));
    setPalette(palette);
    setAutoFillBackground(true);
    resize(1024, 720);
    setWindowState(Qt::WindowMaximized);
    m_settings.KeepOtherSettings();

    m_undo = new QUndoStack(this);
    m_page = new TReportControlWidget;
    m_page->control().CreportEdit = true;
    m_page->setUndoStack(m_undo);
    m_newTable = new TfrmNewTable(this);
    m_border = new TBorderForm(this);
    m_diagonal = new TDiagonalForm(this);
    m_color = new TColorForm(this);
    m_vsplit = new TVSplitForm(this);
    m_margin = new TMarginkForm(this);
    m_picker = new TfrmVarFieldList(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *menus = new QMenuBar;
    UseLightBackground(menus);
    layout->setMenuBar(menus);
    auto *tools = new QToolBar;
    m_format = new TCellFormatBar;
    for (QToolBar *bar : {tools, static_cast<QToolBar *>(m_format)}) {
        UseLightBackground(bar);
        layout->addWidget(bar);
    }
    buildMenus(menus);
    buildToolBar(tools);
    layout->addWidget(new TReportPageArea(m_page, QColor(64, 128, 128)), 1);
    auto *status = new QStatusBar;
    UseLightBackground(status);
    status->showMessage(QStringLiteral("Velqor模板编辑器"));
    layout->addWidget(status);

    connect(m_page, &TReportControlWidget::tableChanged, this, [this] { m_saved = false; });
    connect(m_page, &TReportControlWidget::cellPressed, this, [this] {
        if (TReportCell *cell = currentCell())
            m_format->ShowCell(*cell);
        if (m_readOnly)
            m_readOnly->setChecked(currentCell() && currentCell()->ReadOnly);
        if (m_qrCode)
            m_qrCode->setChecked(currentCell() && currentCell()->QrCode);
    });
    connect(m_page, &TReportControlWidget::released, this, [this] { m_zoom.SetZoom(100); });
    connect(m_page, &TReportControlWidget::contextMenuRequested, this,
            [this](const QPoint &at) { m_popup->popup(at); });
    connect(m_format, &TCellFormatBar::fontChosen, this, &TCreportForm::fontFromBar);
    connect(m_format, &TCellFormatBar::alignChosen, this, &TCreportForm::alignFromBar);
    connect(m_format, &TCellFormatBar::formatChosen, this, &TCreportForm::formatFromBar);
    connect(m_format, &TCellFormatBar::functionChosen, this, &TCreportForm::functionFromBar);
    connect(m_format, &TCellFormatBar::pictureRequested, this, &TCreportForm::setPicture);
    connect(m_format, &TCellFormatBar::clearPictureRequested, this, &TCreportForm::clearPicture);

    const QString commandLine = CommandLineTemplate(QCoreApplication::arguments());
    if (QFileInfo(commandLine).isFile())
        OpenTemplate(commandLine);
    m_picker->SetLists(ReportPickerLists());
}

TCreportForm::~TCreportForm()
{
    // The undo steps refer to the page; they go first.
    m_undo->clear();
}

TReportCell *TCreportForm::currentCell() const
{
    TReportCell *cell = ReportEngineState().CurrentCell;
    return cell && cell->OwnerLine && cell->OwnerLine->ReportControl == &m_page->control() ? cell : nullptr;
}

bool TCreportForm::currentCellSelected() const
{
    TReportCell *cell = currentCell();
    return cell && m_page->control().IsSelected(cell);
}

void TCreportForm::setFile(const QString &path)
{
    m_file = path;
    setWindowTitle(path.isEmpty() ? kNoFile : QDir::toNativeSeparators(path));
}

bool TCreportForm::OpenTemplate(const QString &path)
{
    try {
        m_page->LoadFromFile(path);
    } catch (const TReportFileError &e) {
        qWarning().noquote() << e.detail();
        ShowInformation(e.userMessage(), AppTexts::MessageTitle, this);
        return false;
    } catch (const ReportError &e) {
        ShowWarning(e.message(), QStringLiteral("警告"), this);
        return false;
    }
    ApplyPaperSettings(ReportPrinter(), m_page->control().Paper);
    m_undo->clear();
    m_saved = true;
    setFile(QFileInfo(path).absoluteFilePath());
    m_settings.AddRecentFile(m_file);
    applyZoom(100);
    return true;
}

// Before the page is replaced: a changed file may be saved first. False to stay.
bool TCreportForm::askToSave()
{
    if (m_saved || m_file.isEmpty())
        return true;
    switch (AskYesNoCancel(QStringLiteral("保存文件按“是”，不保存文件按“否”，取消本次操作按“取消”"),
                           QStringLiteral("注意"), this)) {
    case QMessageBox::Yes:
        return Save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TCreportForm::openFile()
{
    if (!askToSave())
        return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开Tabrix文件"), QFileInfo(m_file).path(),
                                                      QStringLiteral("Tabrix Files (*.ept);;All Files (*.*)"));
    if (!path.isEmpty())
        OpenTemplate(path);
}

bool TCreportForm::SaveAs(const QString &path)
{
    m_page->EndEdit();
    try {
        m_page->control().SaveToFile(path);
    } catch (const ReportError &e) {
        ShowWarning(e.message(), QStringLiteral("警告"), this);
        return false;
    }
    setFile(QFileInfo(path).absoluteFilePath());
    m_settings.AddRecentFile(m_file);
    return true;
}

bool TCreportForm::Save()
{
    QString path = m_file;
    if (path.isEmpty()) {
        QFileDialog dialog(this, QStringLiteral("保存Tabrix文件"), QString(),
                           QStringLiteral("Tabrixfile (*.ept);;All Files (*.*)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("ept"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        path = dialog.selectedFiles().first();
    }
    if (!SaveAs(path))
        return false;
    m_saved = true;
    return true;
}

// Save as leaves the saved flag as it was.
void TCreportForm::saveAs()
{
    QFileDialog dialog(this, QStringLiteral("保存Tabrix文件"), m_file,
                       QStringLiteral("Tabrixfile (*.ept);;All Files (*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("ept"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveAs(dialog.selectedFiles().first());
}

void TCreportForm::CloseFile()
{
    if (!AskOkCancel(QStringLiteral("确实要关闭文件吗？"), QStringLiteral("警告"), this))
        return;
    ReportEngineState().CurrentCell = nullptr;
    m_page->ClearTable();
    ReportEngineState().RememberedPageSize = QSize();
    const TPrinterPage printer = PrinterPageOf(ReportPrinter());
    m_page->control().CalcPageSize(&printer);
    m_page->Refresh();
    m_undo->clear();
    setFile(QString());
}

void TCreportForm::closeEvent(QCloseEvent *event)
{
    m_page->EndEdit();
    if (askToSave())
        event->accept();
    else
        event->ignore();
}

void TCreportForm::reject()
{
    // Escape closes the window like its close button, with the same question.
    if (close())
        QDialog::reject();
}

void TCreportForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    bestFit();
}

void TCreportForm::applyZoom(int percent)
{
    m_page->EndEdit();
    m_zoom.SetZoom(percent);
    m_page->SetScale(m_zoom.Zoom());
}

void TCreportForm::bestFit()
{
    const TReportControl &page = m_page->control();
    applyZoom(BestFitZoom(size(), QSize(page.PageWidth, page.PageHeight), kBars));
}
