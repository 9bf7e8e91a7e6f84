#include "report/preview/Preview.h"

#include "platform/SafeFileName.h"
#include "platform/GlyphIcon.h"
#include "platform/MessageBoxes.h"
#include "platform/StatusMessage.h"
#include "report/model/ReportError.h"
#include "report/preview/REPMESS.h"
#include "report/preview/ReportControlWidget.h"
#include "report/preview/ReportDialogs.h"
#include "report/preview/ReportPageArea.h"
#include "report/preview/ReportWidthTransfer.h"
#include "report/preview/RunPrinting.h"
#include "report/preview/margin.h"
#include "report/run/ReportPdf.h"
#include "report/run/ReportRunTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
TTemplateEditor &templateEditor()
{
    static TTemplateEditor editor;
    return editor;
}

// The room the preview's bars take, for best fit.
const QSize kBars(170, 110);
}  // namespace

void SetTemplateEditor(TTemplateEditor editor) { templateEditor() = std::move(editor); }

TPreviewForm::TPreviewForm(TReportRunTime &run, int pageCount, int dataLineIndex, bool printLook, QWidget *parent)
    : QDialog(parent, Qt::Window), m_run(run), m_dataLine(dataLineIndex), m_printLook(printLook)
{
    setWindowTitle(QStringLiteral("打印预览"));
    setObjectName(QStringLiteral("TPreviewForm"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(64, 128, 128));
    setPalette(palette);
    setAutoFillBackground(true);
    resize(715, 550);
    ReportEngineState().PreviewOpen = true;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget;
    UseLightBackground(bar);
    m_buttons = new QHBoxLayout(bar);
    m_buttons->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(bar);

    m_print = addButton(QStringLiteral("PrintBtn"), QString(), [this] { print(); });
    m_print->setIcon(GlyphIcon(QStringLiteral("印"), QColor(40, 100, 160)));
    m_print->setToolTip(QStringLiteral("打印"));
    m_print->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addButton(QStringLiteral("PdfBtn"), QStringLiteral("导出PDF"), [this] { exportPdf(); });
    addButton(QStringLiteral("SpeedButton1"), QStringLiteral("打印设置"), [this] { pageSetup(); });
    m_abort =
        addButton(QStringLiteral("SpeedButton2"), QStringLiteral("中止打印"), [this] { m_abortRequested = true; });
    m_abort->setEnabled(false);
    addButton(QStringLiteral("SpeedButton6"), QStringLiteral("原始大小"), [this] { applyZoom(100); });
    addButton(QStringLiteral("SpeedButton3"), QStringLiteral("最适合的宿放比例"), [this] { bestFit(); });
    addButton(QStringLiteral("SpeedButton4"), QStringLiteral("放大"),
              [this] { applyZoom(m_state.Zoom() + ZoomLimits::Step); });
    addButton(QStringLiteral("SpeedButton5"), QStringLiteral("缩小"),
              [this] { applyZoom(m_state.Zoom() - ZoomLimits::Step); });
    m_first =
        addButton(QStringLiteral("But1"), QStringLiteral("第一页"), [this] { changePage(&TPreviewState::First); });
    m_previous = addButton(QStringLiteral("PrevPageBtn"), QStringLiteral("上一页"),
                           [this] { changePage(&TPreviewState::Previous); });
    m_next = addButton(QStringLiteral("NextPageBtn"), QStringLiteral("下一页"),
                       [this] { changePage(&TPreviewState::Next); });
    m_last =
        addButton(QStringLiteral("But2"), QStringLiteral("最后一页"), [this] { changePage(&TPreviewState::Last); });
    m_editTemplate = addButton(QStringLiteral("EditEptk"), QStringLiteral("修改模板"), [this] { editTemplate(); });
    addButton(QStringLiteral("CloseBtn"), QStringLiteral("关闭"), [this] { close(); });
    m_buttons->addStretch();

    m_page = new TReportControlWidget;
    m_page->control().PrintLook = printLook;
    m_area = new TReportPageArea(m_page, QColor(247, 247, 217));
    layout->addWidget(m_area, 1);
    connect(m_page, &TReportControlWidget::released, this, [this] { m_state.SetZoom(100); });
    // The widths reach the template after the drag has ended on the page.
    connect(m_page, &TReportControlWidget::borderDragged, this, &TPreviewForm::transferWidths, Qt::QueuedConnection);

    auto *status = new QStatusBar;
    UseLightBackground(status);
    m_status = new QLabel;
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setFixedWidth(500);
    status->addWidget(m_status);
    auto *maker = new QLabel(QStringLiteral("Velqor"));
    maker->setFixedWidth(60);
    status->addWidget(maker);
    layout->addWidget(status);

    m_state.SetPageCount(pageCount);
    showPage();
    updateButtons();
}

TPreviewForm::~TPreviewForm() { ReportEngineState().PreviewOpen = false; }

QToolButton *TPreviewForm::addButton(const QString &name, const QString &text, const std::function<void()> &action)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, action);
    m_buttons->addWidget(button);
    return button;
}

QString TPreviewForm::StatusText() const { return m_status->text(); }

bool TPreviewForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        m_editTemplate->setVisible(m_run.EditEpt && templateEditor());
        m_page->setEnabled(m_run.EnableEdit);
        ReportEngineState().InPlaceEditing = m_run.EditEpt;
    }
    return QDialog::event(event);
}

void TPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    bestFit();
}

void TPreviewForm::changePage(bool (TPreviewState::*step)())
{
    if (m_printing || !(m_state.*step)())
        return;
    updateButtons();
    showPage();
}

void TPreviewForm::updateButtons()
{
    m_previous->setEnabled(m_state.CanGoBack());
    m_first->setEnabled(m_state.CanGoBack());
    m_next->setEnabled(m_state.CanGoForward());
    m_last->setEnabled(m_state.CanGoForward());
    m_status->setText(m_state.StatusText());
}

// A page file that is missing leaves the page shown as it was.
void TPreviewForm::showPage()
{
    setUpdatesEnabled(false);
    const QString path = m_run.PageFilePath(m_state.CurrentPage());
    if (QFileInfo::exists(path)) {
        try {
            m_page->LoadFromFile(path);
        } catch (const TReportFileError &e) {
            qWarning().noquote() << e.detail();
            ShowWarning(e.userMessage(), QStringLiteral("警告"), this);
        }
    }
    m_page->SetScale(m_state.Zoom());
    m_page->setEnabled(m_run.EnableEdit);
    setUpdatesEnabled(true);
}

void TPreviewForm::applyZoom(int percent)
{
    m_page->EndEdit();
    m_state.SetZoom(percent);
    m_page->SetScale(m_state.Zoom());
}

void TPreviewForm::bestFit()
{
    const TReportControl &page = m_page->control();
    applyZoom(BestFitZoom(size(), QSize(page.PageWidth, page.PageHeight), kBars));
}

void TPreviewForm::print()
{
    m_printing = true;
    m_abortRequested = false;
    m_abort->setEnabled(true);
    try {
        PrintRunPages(m_run, m_state.PageCount(), false, this, [this](int) {
            QCoreApplication::processEvents();
            return !m_abortRequested;
        });
    } catch (const ReportError &e) {
        qWarning().noquote() << e.message();
        m_run.Message(ReportTexts::GeneralError);
    }
    m_abort->setEnabled(false);
    m_printing = false;
}

bool TPreviewForm::ExportPdf(const QString &path)
{
    try {
        WritePagesToPdf(
            path, m_state.PageCount(), [this](int n) { return m_run.PageFilePath(n); },
            QFileInfo(m_run.ReportFile()).completeBaseName());
    } catch (const ReportError &e) {
        ShowWarning(e.message(), QStringLiteral("警告"), this);
        return false;
    }
    return true;
}

void TPreviewForm::exportPdf()
{
    const QFileInfo templateFile(m_run.ReportFile());
    const QString name = m_run.DocumentName.trimmed().isEmpty() ? templateFile.completeBaseName()
                                                                : SafeFileName(m_run.DocumentName);
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出PDF"),
                                                      templateFile.dir().filePath(name + QStringLiteral(".pdf")),
                                                      QStringLiteral("PDF 文件 (*.pdf)"));
    if (!path.isEmpty() && ExportPdf(path)) {
        ShowStatusMessage(QStringLiteral("已导出到 ") + QDir::toNativeSeparators(path));
        ShowInformation(QStringLiteral("已导出PDF文件：%1").arg(QDir::toNativeSeparators(path)), AppTexts::MessageTitle,
                        this);
    }
}

void TPreviewForm::RefillReport()
{
    m_page->EndEdit();
    try {
        m_run.SetReportFile(m_run.ReportFile());
        const int pages = MakePagesWithProgress(m_run, this);
        m_dataLine = m_run.DataLineIndex();
        m_state.SetPageCount(pages);
    } catch (const ReportError &e) {
        qWarning().noquote() << e.message();
        m_run.Message(ReportTexts::GeneralError);
    }
    updateButtons();
}

void TPreviewForm::pageSetup()
{
    TMarginForm form(m_run.ReportFile(), this);
    if (form.Run()) {
        RefillReport();
        m_state.First();
        updateButtons();
        showPage();
    }
    bestFit();
}

void TPreviewForm::editTemplate()
{
    // The designer's pickers offer this document's variables and fields.
    ReportPickerLists().VarNames = m_run.VarNames();
    ReportPickerLists().VarValues = m_run.VarValues();
    if (templateEditor())
        templateEditor()(m_run.ReportFile(), this);
    RefillReport();
    m_state.First();
    updateButtons();
    showPage();
}

// The header lines, the first data row and the footer of this page give the
// template its column widths; a template whose first line is the data line
// gets none.
void TPreviewForm::transferWidths()
{
    if (m_dataLine == 0 || m_page->control().CreportEdit)
        return;
    TColumnWidthTable widths;
    widths.Record(m_page->control(), m_dataLine);
    try {
        widths.Apply(m_run.ReportFile(), m_run.FirstSumAllLine());
    } catch (const ReportError &e) {
        ShowWarning(e.message(), QStringLiteral("警告"), this);
        return;
    }
    RefillReport();
    showPage();
}
