#include "report/model/ReportCell.h"

#include "report/model/ReportControl.h"
#include "report/model/TextLayout.h"

#include <algorithm>

namespace {
constexpr int kMinWidth = 10;
}

TReportCell::~TReportCell()
{
    if (ReportEngineState().CurrentCell == this)
        ReportEngineState().CurrentCell = nullptr;
    if (OwnerCell)
        OwnerCell->RemoveSlave(this);
    for (TReportCell *slave : SlaveCells)
        slave->OwnerCell = nullptr;
}

int TReportCell::LineTop() const { return OwnerLine ? OwnerLine->LineTop : 0; }

int TReportCell::LineHeight() const { return OwnerLine ? OwnerLine->LineHeight() : 0; }

void TReportCell::CopyFrom(const TReportCell &source, bool joinBefore)
{
    TextMargin = source.TextMargin;
    CellIndex = source.CellIndex;
    CellLeft = source.CellLeft;
    CellWidth = source.CellWidth;
    HeightFloor = source.HeightFloor;
    MinHeight = source.MinHeight;
    LeftLine = source.LeftLine;
    LeftLineWidth = source.LeftLineWidth;
    TopLine = source.TopLine;
    TopLineWidth = source.TopLineWidth;
    RightLine = source.RightLine;
    RightLineWidth = source.RightLineWidth;
    BottomLine = source.BottomLine;
    BottomLineWidth = source.BottomLineWidth;
    Diagonal = source.Diagonal;
    TextColor = source.TextColor;
    BackColor = source.BackColor;
    HorzAlign = source.HorzAlign;
    VertAlign = source.VertAlign;
    LogFont = source.LogFont;
    CellRect = TRect();
    TextRect = TRect();
    if (TReportCell *master = source.OwnerCell) {
        if (joinBefore) {
            auto at = std::find(master->SlaveCells.begin(), master->SlaveCells.end(), &source);
            master->SlaveCells.insert(at, this);
            OwnerCell = master;
        } else {
            master->AddSlave(this);
        }
    }
}

void TReportCell::AddSlave(TReportCell *cell)
{
    if (!cell || cell == this || std::find(SlaveCells.begin(), SlaveCells.end(), cell) != SlaveCells.end())
        return;
    if (cell->OwnerCell && cell->OwnerCell != this)
        cell->OwnerCell->RemoveSlave(cell);
    cell->OwnerCell = this;
    CellText += cell->CellText;
    cell->CellText.clear();
    SlaveCells.push_back(cell);
    for (TReportCell *s : cell->SlaveCells) {
        s->OwnerCell = this;
        SlaveCells.push_back(s);
    }
    cell->SlaveCells.clear();
}

void TReportCell::RemoveSlave(TReportCell *cell)
{
    auto at = std::find(SlaveCells.begin(), SlaveCells.end(), cell);
    if (at == SlaveCells.end())
        return;
    SlaveCells.erase(at);
    cell->OwnerCell = nullptr;
}

void TReportCell::ReleaseSlaves()
{
    const std::vector<TReportCell *> slaves = std::move(SlaveCells);
    SlaveCells.clear();
    for (TReportCell *s : slaves) {
        s->OwnerCell = nullptr;
        s->CalcMinHeight();
    }
}

void TReportCell::SetLeft(int left)
{
    if (left == CellLeft)
        return;
    CellLeft = left;
    CalcRects();
}

void TReportCell::SetWidth(int width)
{
    width = std::max(width, kMinWidth);
    if (width == CellWidth)
        return;
    CellWidth = width;
    CalcMinHeight();
    CalcRects();
}

void TReportCell::SetBorders(bool left, bool top, bool right, bool bottom, int leftWidth, int topWidth, int rightWidth,
                             int bottomWidth)
{
    LeftLine = left;
    TopLine = top;
    RightLine = right;
    BottomLine = bottom;
    LeftLineWidth = leftWidth;
    TopLineWidth = topWidth;
    RightLineWidth = rightWidth;
    BottomLineWidth = bottomWidth;
    CalcMinHeight();
    CalcRects();
}

void TReportCell::SetCellText(const QString &text)
{
    CellText = text;
    CalcMinHeight();
}

void TReportCell::SetLogFont(const TLogFont &font)
{
    LogFont = font;
    CalcMinHeight();
}

void TReportCell::CalcMinHeight()
{
    const int borders = ClampGeometry(int64_t(TopLineWidth) + BottomLineWidth);
    if (2 * int64_t(TextMargin) >= CellWidth) {
        MinHeight = ClampGeometry(int64_t(borders) + 18);
        return;
    }
    if (OwnerCell) {
        calcSlaveMinHeight();
        return;
    }
    // A QR code takes the height its line is given; it asks for one line of text.
    const int measured = MeasureTextHeight(QrCode ? QString() : CellText, LogFont, CellWidth - 2 * TextMargin);
    if (SlaveCells.empty()) {
        MinHeight = ClampGeometry(int64_t(measured) + borders + 2);
        return;
    }
    RequiredHeight = ClampGeometry(int64_t(measured) + borders + 2);
    MinHeight = ClampGeometry(int64_t(borders) + 18);
    if (OwnerLine)
        OwnerLine->UpdateLineHeight();
    for (TReportCell *slave : SlaveCells)
        slave->CalcMinHeight();
}

// A block whose master text needs more than its lines give grows at its
// lowest line: every slave returns to its default height, and the slave in the
// lowest line takes up the shortfall.
void TReportCell::calcSlaveMinHeight()
{
    MinHeight = ClampGeometry(int64_t(TopLineWidth) + BottomLineWidth + 18);
    const TReportCell *master = OwnerCell;
    int64_t sum = 0;
    const TReportCell *lowest = nullptr;
    for (TReportCell *s : master->SlaveCells) {
        s->MinHeight = ClampGeometry(int64_t(s->TopLineWidth) + s->BottomLineWidth + 18);
        if (!s->OwnerLine)
            continue;
        s->OwnerLine->UpdateLineHeight();
        sum += s->OwnerLine->LineHeight();
        // Lines not laid out yet all have top 0; their order in the page decides then.
        if (!lowest || s->LineTop() > lowest->LineTop() ||
            (s->LineTop() == lowest->LineTop() && s->OwnerLine->Index > lowest->OwnerLine->Index))
            lowest = s;
    }
    const int64_t available = master->LineHeight() + sum;
    if (lowest == this && available < master->RequiredHeight)
        MinHeight = ClampGeometry(LineHeight() + (master->RequiredHeight - available));
}

void TReportCell::CalcRects()
{
    const int64_t top = LineTop();
    const int64_t lineHeight = LineHeight();
    const int64_t left = CellLeft, right = int64_t(CellLeft) + CellWidth;
    int64_t block = lineHeight, required = MinHeight, textRight = right - TextMargin - 1;
    if (!SlaveCells.empty()) {
        for (const TReportCell *s : SlaveCells)
            block += s->LineHeight();
        required = RequiredHeight;
        textRight = right - TextMargin;  // one unit wider than a plain cell's
    }
    int64_t d = 0;
    if (VertAlign == 1)
        d = Nearest((block - required) / 2.0);
    else if (VertAlign == 2)
        d = block - required;
    CellRect = {ClampGeometry(left), ClampGeometry(top), ClampGeometry(right), ClampGeometry(top + block)};
    TextRect = {ClampGeometry(left + TextMargin + 1), ClampGeometry(top + TopLineWidth + 1 + d),
                ClampGeometry(textRight), ClampGeometry(top + required - BottomLineWidth - 1 + d)};
}
