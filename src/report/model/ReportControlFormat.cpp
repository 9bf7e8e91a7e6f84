// Formatting of the selected cells, and cell pictures.
#include "report/model/ReportControl.h"

#include <QImageReader>
#include <QPainter>

namespace {
// Applies set to every selected cell; lays out when the geometry may change.
template <typename Set>
bool forSelection(TReportControl &control, bool layout, Set set)
{
    if (control.Selection.empty())
        return false;
    for (TReportCell *cell : control.Selection)
        set(*cell);
    if (layout)
        control.UpdateLines();
    return true;
}
}  // namespace

bool TReportControl::SetBorders(bool left, bool top, bool right, bool bottom, int leftWidth, int topWidth,
                                int rightWidth, int bottomWidth)
{
    return forSelection(*this, true, [&](TReportCell &c) {
        c.SetBorders(left, top, right, bottom, leftWidth, topWidth, rightWidth, bottomWidth);
    });
}

bool TReportControl::SetDiagonal(int bits)
{
    return forSelection(*this, false, [&](TReportCell &c) { c.Diagonal = bits; });
}

bool TReportControl::SetColors(TColorRef text, TColorRef back)
{
    return forSelection(*this, false, [&](TReportCell &c) {
        c.TextColor = text;
        c.BackColor = back;
    });
}

bool TReportControl::SetAlign(int horz, int vert)
{
    return forSelection(*this, true, [&](TReportCell &c) {
        c.HorzAlign = horz;
        c.VertAlign = vert;
    });
}

bool TReportControl::SetCellFont(const TLogFont &font)
{
    return forSelection(*this, true, [&](TReportCell &c) { c.SetLogFont(font); });
}

bool TReportControl::SetReadOnly(bool readOnly)
{
    return forSelection(*this, false, [&](TReportCell &c) { c.ReadOnly = readOnly; });
}

bool TReportControl::SetQrCode(bool qrCode)
{
    // A QR cell's text no longer asks for the height of its lines.
    return forSelection(*this, true, [&](TReportCell &c) {
        c.QrCode = qrCode;
        c.CalcMinHeight();
    });
}

bool TReportControl::SetDisplayFormat(const QString &format)
{
    return forSelection(*this, false, [&](TReportCell &c) { c.DisplayFormat = format; });
}

bool TReportControl::SetCellText(const QString &text)
{
    return forSelection(*this, true, [&](TReportCell &c) { c.SetCellText(text); });
}

bool TReportControl::SetPicture(TReportCell *cell, const QString &file)
{
    if (!cell)
        return false;
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    // The picture becomes a plain bitmap; an icon is drawn onto a white one
    // of its size.
    QImage bitmap(image.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, image);
    painter.end();
    cell->Picture = bitmap;
    cell->HasPicture = true;
    return true;
}

void TReportControl::ClearPicture(TReportCell *cell)
{
    if (!cell)
        return;
    cell->Picture = QImage();
    cell->HasPicture = false;
}
