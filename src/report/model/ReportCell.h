#pragma once
// One cell of a report line. Cells of different lines need not line up; two
// cells of one line merge by widening, cells of consecutive lines by a master
// that draws the whole block over its slaves in the lines below.
//
// Fields are public as in the template record. Assigning one stores it and
// nothing else (the file reader and the run time lay out afterwards); the Set
// operations keep the derived heights and rectangles current.

#include "report/model/LogFont.h"
#include "report/model/ReportTypes.h"

#include <QImage>
#include <QString>
#include <vector>

class TReportLine;

class TReportCell {
public:
    TReportCell() = default;
    ~TReportCell();  // leaves its master and releases its slaves
    TReportCell(const TReportCell &) = delete;
    TReportCell &operator=(const TReportCell &) = delete;

    int32_t TextMargin = 5;
    TReportLine *OwnerLine = nullptr;
    TReportCell *OwnerCell = nullptr;       // on a slave: the master that draws it
    std::vector<TReportCell *> SlaveCells;  // on a master: its slaves, in the lines below
    int32_t CellIndex = -1;
    int32_t CellLeft = 0;
    int32_t CellWidth = 0;
    TRect CellRect;
    TRect TextRect;
    int32_t HeightFloor = 0;
    int32_t MinHeight = 0;
    int32_t RequiredHeight = 0;
    bool LeftLine = true;
    int32_t LeftLineWidth = 1;
    bool TopLine = true;
    int32_t TopLineWidth = 1;
    bool RightLine = true;
    int32_t RightLineWidth = 1;
    bool BottomLine = true;
    int32_t BottomLineWidth = 1;
    int32_t Diagonal = 0;  // bits 1, 2, 4 from the top-left corner; 0x100, 0x200, 0x400 from the top-right
    TColorRef TextColor = ColorBlack;
    TColorRef BackColor = ColorWhite;  // white is not filled
    int32_t HorzAlign = 0;             // 0 left, 1 centre, 2 right
    int32_t VertAlign = 1;             // 0 top, 1 middle, 2 bottom
    QString CellText;
    bool ReadOnly = false;
    QString DisplayFormat;
    QImage Picture;
    bool HasPicture = false;
    TLogFont LogFont = DefaultLogFont();
    // The text is drawn as a QR code, square, as large as the cell allows.
    bool QrCode = false;
    // Run time only, never stored: the text is a page-number or sum formula
    // of the template, which the page writer substitutes. Texts that come
    // from data or variables print as they are, whatever they look like.
    bool PageFormula = false;

    bool IsSlave() const { return OwnerCell != nullptr; }
    bool IsMaster() const { return !SlaveCells.empty(); }
    int LineTop() const;
    int LineHeight() const;  // of the owner line; 0 without one

    // Copies layout and looks (not text, read-only, format or picture). A copy
    // of a slave joins the same master: just before the source with
    // joinBefore, else at the end of the master's list.
    void CopyFrom(const TReportCell &source, bool joinBefore);
    // Makes cell a slave of this master: its text is appended to the master's
    // and emptied, and its own slaves become this master's.
    void AddSlave(TReportCell *cell);
    void RemoveSlave(TReportCell *cell);
    void ReleaseSlaves();

    void SetLeft(int left);
    void SetWidth(int width);  // never below 10
    void SetBorders(bool left, bool top, bool right, bool bottom, int leftWidth, int topWidth, int rightWidth,
                    int bottomWidth);
    void SetCellText(const QString &text);
    void SetLogFont(const TLogFont &font);

    // The height the cell's text asks of its line; on a master also the height
    // its text needs over the whole block.
    void CalcMinHeight();
    void CalcRects();

private:
    void calcSlaveMinHeight();
};
