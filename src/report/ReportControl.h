#pragma once
// The report page model: a list of lines, the page size and margins, the zoom
// and the selection. It holds a template in the designer and a generated page
// in the preview; the window that shows it wraps this class and paints it
// through ReportPaint.

#include "report/ReportLine.h"
#include "report/ReportPage.h"

#include <QSize>
#include <memory>
#include <vector>

// Lays a list of lines out (masters' heights, line heights, tops, rectangles),
// the first line at topMargin. Returns the rectangles whose lines moved or
// changed size, with the blocks of the masters of their cells, for repainting.
std::vector<TRect> LayoutLines(const std::vector<TReportLine *> &lines, int topMargin);

// The printer's printable page in its own pixels and resolution.
struct TPrinterPage {
    QSize pagePixels;
    QSize dpi;
};

// Engine-wide state: the page size remembered from the last load, and whether
// a printer is installed.
struct TReportEngineState {
    QSize RememberedPageSize;  // empty: ask the printer
    bool NoPrinter = false;
};
TReportEngineState &ReportEngineState();

class TReportControl : public TReportPageSettings {
public:
    // Empty, zoom 100, the default margins, the remembered page size or 768 × 1058.
    TReportControl();
    ~TReportControl();
    TReportControl(const TReportControl &) = delete;
    TReportControl &operator=(const TReportControl &) = delete;

    std::vector<std::unique_ptr<TReportLine>> Lines;
    std::vector<TReportCell *> Selection;
    int32_t Scale = 100;
    bool PrintLook = false;
    bool CreportEdit = false;
    TLogFont CurrentFont;

    std::vector<TReportLine *> LineList() const;
    TReportLine *AppendLine();
    TReportLine *InsertLine(int position, std::unique_ptr<TReportLine> line);
    std::unique_ptr<TReportLine> TakeLine(int position);

    // Without a printer: the remembered size, else 768 × 1058. With one: the
    // current size when a size is remembered, else its printable area at 96
    // dpi. The result is remembered; the no-printer flag follows printer.
    void CalcPageSize(const TPrinterPage *printer);
    QSize ControlSize() const;  // the page at the zoom, in screen pixels
    void SetScale(int percent);

    struct Margins {
        int left, top, right, bottom;
    };
    Margins GetMargins() const;  // millimetres
    // Millimetres; converted to page units and laid out when any changed.
    void SetMargins(int left, int top, int right, int bottom);

    std::vector<TRect> UpdateLines();
    TReportCell *CellAtPoint(int x, int y) const;
    void ClearTable();

    // The template file format. Save throws ReportError when the file cannot be
    // written or a text is too long; Load throws TReportFileError (the control
    // keeps what it had) or ReportError when the file cannot be opened.
    void SaveToFile(const QString &path);
    void LoadFromFile(const QString &path);
};
