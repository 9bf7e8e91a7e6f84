#pragma once
// The report page model: a list of lines, the page size and margins, the zoom
// and the selection. It holds a template in the designer and a generated page
// in the preview; the window that shows it wraps this class and paints it
// through ReportPaint.

#include "report/model/ReportLine.h"
#include "report/model/ReportPage.h"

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

// Engine-wide state: the page size remembered from the last load, whether a
// printer is installed, the last cell selected in any control (cleared when
// that cell is freed), whether a double-click may edit a cell in place, and
// whether a preview is open.
struct TReportEngineState {
    QSize RememberedPageSize;  // empty: ask the printer
    bool NoPrinter = false;
    TReportCell *CurrentCell = nullptr;
    bool InPlaceEditing = true;
    bool PreviewOpen = false;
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

    // Selection. SelectCell adds a cell not yet selected and makes it the
    // current cell, whose font the designer's font box shows.
    void SelectCell(TReportCell *cell);
    void DeselectCell(TReportCell *cell);
    void ClearSelection();
    bool IsSelected(const TReportCell *cell) const;
    // The rubber band from a press at start (page units): the start cell stays
    // selected, unselected cells the band meets are selected (a slave's master
    // instead), and without keep the selected cells it misses are deselected.
    void SelectBand(TReportCell *start, const TRect &band, bool keep);

    // Structure. Each lays the page out again and returns whether the table
    // changed; an operation whose selection condition is not met does nothing.
    // NewTable refuses (false) when the control already has lines.
    bool NewTable(int columns, int rows);
    bool AddLine();               // at most one cell selected: a copy of the last line below it
    bool InsertLine();            // a copy of the first selected cell's line above it
    bool DeleteLine();            // the lines holding selected cells
    bool AddCell();               // one selected: a copy of its line's last cell at the end
    bool InsertCell();            // one selected: a copy of it before it
    bool DeleteCell();            // the selected cells with their slaves
    bool CombineCells();          // a rectangle of selected cells into one master
    bool SplitCell();             // one selected master: its slaves released
    bool VSplitCell(int pieces);  // one selected: into pieces at least 12 wide

    // Formatting of every selected cell; false when nothing is selected.
    bool SetBorders(bool left, bool top, bool right, bool bottom, int leftWidth, int topWidth, int rightWidth,
                    int bottomWidth);
    bool SetDiagonal(int bits);
    bool SetColors(TColorRef text, TColorRef back);
    bool SetAlign(int horz, int vert);
    bool SetCellFont(const TLogFont &font);
    bool SetReadOnly(bool readOnly);
    // The selected cells show their text as a QR code, or as text again.
    bool SetQrCode(bool qrCode);
    bool SetDisplayFormat(const QString &format);
    bool SetCellText(const QString &text);
    // A BMP, JPEG or icon file as the cell's picture; false when it cannot be read.
    static bool SetPicture(TReportCell *cell, const QString &file);
    static void ClearPicture(TReportCell *cell);

    // The template file format. Save throws ReportError when the file cannot be
    // written or a text is too long; Load throws TReportFileError (the control
    // keeps what it had) or ReportError when the file cannot be opened.
    void SaveToFile(const QString &path);
    void LoadFromFile(const QString &path);
};
