#include "report/ReportWindows.h"

#include "report/Preview.h"
#include "report/REPMESS.h"
#include "report/ReportControl.h"
#include "report/ReportError.h"
#include "report/ReportPrinting.h"
#include "report/ReportRunTime.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QtDebug>

void InstallReportWindows()
{
    static TDesktopReportPresenter presenter;
    SetReportPresenter(&presenter);
}

bool PrintRunPages(TReportRunTime &run, int pageCount, bool noDialog, QWidget *parent,
                   const std::function<bool(int)> &beforePage)
{
    QPrinter &printer = ReportPrinter();
    ApplyPaperSettings(printer, run.PageSettings().Paper);
    // The PDF printer needs a file; it is offered beside the template.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        const QFileInfo file(run.ReportFile());
        printer.setOutputFileName(file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf")));
    }
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, pageCount);
    if (!noDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, pageCount);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return PrintPageFiles(printer, pageCount, [&run](int n) { return run.PageFilePath(n); },
                          QStringLiteral("Velqor软件"), beforePage);
}

void TDesktopReportPresenter::PreviewReport(TReportRunTime &run, bool printLook)
{
    QWidget *parent = QApplication::activeWindow();
    int pages = 0;
    try {
        pages = MakePagesWithProgress(run, parent);
    } catch (const ReportError &e) {
        qWarning().noquote() << e.message();
        run.Message(ReportTexts::GeneralError);
    }
    if (pages > 0) {
        TPreviewForm preview(run, pages, run.DataLineIndex(), printLook, parent);
        preview.setWindowState(Qt::WindowMaximized);
        preview.exec();
    }
    run.DeletePageFiles();
    run.ClearDatasets();
}

void TDesktopReportPresenter::PrintPages(TReportRunTime &run, bool noDialog)
{
    QWidget *parent = QApplication::activeWindow();
    // From an open preview its page files are printed as they are.
    const bool fromPreview = ReportEngineState().PreviewOpen;
    try {
        const int pages = fromPreview ? run.PageCount() : MakePagesWithProgress(run, parent);
        if (pages > 0)
            PrintRunPages(run, pages, noDialog, parent);
    } catch (const ReportError &e) {
        qWarning().noquote() << e.message();
        run.Message(ReportTexts::GeneralError);
    }
    if (!fromPreview) {
        run.DeletePageFiles();
        run.ClearDatasets();
    }
}
