#pragma once
// The desktop program's presenter of printed documents: the preview window
// and the printer (see ReportPresenter.h for how the print routine calls it).

#include "report/ReportPresenter.h"

#include <functional>

class QWidget;

class TDesktopReportPresenter : public TReportPresenter {
public:
    // Makes the pages with the progress window shown and previews them; the
    // page files are deleted when the preview closes.
    void PreviewReport(TReportRunTime &run, bool printLook) override;
    // Makes the pages (unless a preview shows them already) and prints them,
    // asking for the page range unless noDialog.
    void PrintPages(TReportRunTime &run, bool noDialog) override;
};

// Installs the desktop presenter for PrintReport.
void InstallReportWindows();

// Puts the template's paper on the printer, asks for printer and page range
// (unless noDialog) and prints the run's page files as they are on disk.
// False when the dialog was cancelled or beforePage stopped the job; throws
// ReportError as PrintPageFiles does.
bool PrintRunPages(TReportRunTime &run, int pageCount, bool noDialog, QWidget *parent,
                   const std::function<bool(int page)> &beforePage = {});
