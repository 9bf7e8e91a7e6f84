// The report model's geometry: cell heights from text, line heights, merged
// blocks, rectangles, margins and hit testing.
#include "ReportTestUtil.h"
#include "report/model/QrCode.h"
#include "report/model/ReportPaint.h"
#include "report/model/TextLayout.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace ReportTest;

namespace {
// The height of one text line in the default font. Expected heights below are counts of these plus
// borders and padding.
int lineHeight() { return LineMetricsOfLogFont(DefaultLogFont()).height; }
}  // namespace

class TestReportModel : public QObject {
    Q_OBJECT
private slots:
    // Resets the engine-wide state before every test, so a page size remembered or NoPrinter set
    // by one test does not reach the next.
    void init() { ReportEngineState() = TReportEngineState(); }

    void newControlDefaults()
    {
        TReportControl control;
        // With no printer and nothing remembered after the reset, the default 768 × 1058 is used.
        control.CalcPageSize(nullptr);
        QCOMPARE(control.PageWidth, 768);  // no printer, nothing remembered
        QCOMPARE(control.PageHeight, 1058);
        QVERIFY(ReportEngineState().NoPrinter);
        // 20, 10, 20, 15 mm over 25 (not 25.4) mm per inch: 77, 38, 77, 58 (not 76, 38, 76, 57).
        QCOMPARE(control.LeftMarginPx, 77);
        QCOMPARE(control.RightMarginPx, 38);
        QCOMPARE(control.TopMarginPx, 77);
        QCOMPARE(control.BottomMarginPx, 58);
        QCOMPARE(control.Scale, 100);
        // Both reserved fields default to 1; the file keeps Reserved1 at byte 46.
        QCOMPARE(control.Reserved1, uint8_t(1));
        QCOMPARE(control.Reserved2, 1);
        QCOMPARE(control.DataLinesPerPage, 0);
    }

    void pageSizeFromPrinter()
    {
        TReportControl control;
        // A4 printable area of a 600 dpi printer: 4760 × 6779 pixels.
        const TPrinterPage printer{QSize(4760, 6779), QSize(600, 600)};
        control.CalcPageSize(&printer);
        // 4760 / 600 inch × 96 = 761.6, rounded to 762, and 6779 / 600 × 96 = 1084.64, rounded to
        // 1085.
        QCOMPARE(QSize(control.PageWidth, control.PageHeight), QSize(762, 1085));
        QVERIFY(!ReportEngineState().NoPrinter);
        // Remembered now: a second control keeps its own size while a size is remembered.
        control.PageWidth = 500;
        control.CalcPageSize(&printer);
        QCOMPARE(control.PageWidth, 500);
        // At scale 50 the control is half size: 500 gives 250, and 1085 gives 542.5, rounded to
        // 543.
        control.SetScale(50);
        QCOMPARE(control.ControlSize(), QSize(250, 543));
    }

    void defaultFont()
    {
        const TLogFont f = DefaultLogFont();
        QCOMPARE(f.lfHeight(), -16);  // nearest(12 × 96 / 72), negative
        QCOMPARE(f.FaceName(), QString("Tahoma"));
        QCOMPARE(f.lfCharSet(), uint8_t(1));
        QCOMPARE(f.lfWeight(), 0);
        QCOMPARE(f.PointSize(), 12);
        // The point size is recovered from the negative height: 9 pt is stored as nearest(9 × 96 /
        // 72) = 12, negated, and read back as 9.
        QCOMPARE(MakeLogFont("宋体", 9, true).PointSize(), 9);
        QCOMPARE(MakeLogFont("宋体", 9, true).FaceName(), QString("宋体"));
        // The Qt font uses the height directly as a pixel size.
        QCOMPARE(FontOfLogFont(f).pixelSize(), 16);
    }

    void fontsOfRecords()
    {
        // Faces of the original platform that are not installed get a substitute of their kind.
        const QFont song = FontOfLogFont(MakeLogFont("宋体", 10));
        QCOMPARE(QFontInfo(song).family(), QString("Noto Serif CJK SC"));
        // 10 pt at 96 per 72 gives 13.33, rounded to 13 pixels.
        QCOMPARE(song.pixelSize(), 13);
        QCOMPARE(QFontInfo(FontOfLogFont(DefaultLogFont())).family(), QString("DejaVu Sans"));
        QCOMPARE(QFontInfo(FontOfLogFont(MakeLogFont("黑体", 10))).family(), QString("Noto Sans CJK SC"));
        // With all four flags set, the Qt font is bold, italic, underlined and struck out.
        const QFont styled = FontOfLogFont(MakeLogFont("Tahoma", 12, true, true, true, true));
        QVERIFY(styled.bold() && styled.italic() && styled.underline() && styled.strikeOut());
        TLogFont cellHeight = DefaultLogFont();
        cellHeight.setHeight(16);  // positive: the whole cell, ascent and descent together
        // A positive height covers the whole cell, so the glyph pixel size comes out smaller than
        // 16.
        QVERIFY(FontOfLogFont(cellHeight).pixelSize() < 16);
        const int height = LineMetricsOfLogFont(cellHeight).height;
        QVERIFY(height <= 16 && height >= 14);  // the nearest cell height not above the one asked
    }

    void cellHeights_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("topWidth");
        QTest::addColumn<int>("bottomWidth");
        QTest::addColumn<int>("lines");  // text lines; -1 for the narrow-cell rule
        // The expected MinHeight is lines × lineHeight plus the top and bottom border widths plus
        // 2. An empty cell still counts one line.
        QTest::newRow("empty cell is one line of 汉") << 100 << "" << 1 << 1 << 1;
        QTest::newRow("borders of width 2") << 100 << "" << 2 << 2 << 1;
        QTest::newRow("one letter") << 100 << "A" << 1 << 1 << 1;
        QTest::newRow("two letters") << 100 << "AB" << 1 << 1 << 1;
        // A trailing CR LF adds an empty line; a trailing lone LF does not.
        QTest::newRow("final CR LF adds a line") << 100 << "AB\r\n" << 1 << 1 << 2;
        QTest::newRow("CR LF between lines") << 100 << "AB\r\nCD" << 1 << 1 << 2;
        QTest::newRow("final LF alone adds none") << 100 << "AB\n" << 1 << 1 << 1;
        QTest::newRow("one CR LF alone") << 100 << "\r\n" << 1 << 1 << 2;
        QTest::newRow("Chinese wraps between characters") << 60 << "中华人民共和国中华人民共和国" << 1 << 1 << 4;
        QTest::newRow("a long word breaks") << 40 << "ABCDEFGHIJKLMNOP" << 1 << 1 << 5;
        // A cell 10 wide ignores its text: MinHeight is the two border widths plus 18, so 2 + 3 +
        // 18 = 23 for the wide borders.
        QTest::newRow("10 wide with margin 5") << 10 << "whatever is written here" << 1 << 1 << -1;
        QTest::newRow("10 wide, wide borders") << 10 << "" << 2 << 3 << -1;
    }
    void cellHeights()
    {
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(int, topWidth);
        QFETCH(int, bottomWidth);
        QFETCH(int, lines);
        TReportControl control;
        TReportCell *cell = addLine(control, {width})->Cell(0);
        // SetBorders takes four flags, then the left, top, right and bottom widths.
        cell->SetBorders(true, true, true, true, 1, topWidth, 1, bottomWidth);
        cell->SetCellText(text);
        if (lines < 0) {
            QCOMPARE(cell->MinHeight, topWidth + bottomWidth + 18);
            return;
        }
        if (QTest::currentDataTag() == QByteArray("Chinese wraps between characters") ||
            QTest::currentDataTag() == QByteArray("a long word breaks")) {
            // The exact count depends on glyph widths; it must wrap, at least into `lines` − 1.
            QVERIFY(cell->MinHeight >= (lines - 1) * lineHeight() + topWidth + bottomWidth + 2);
            // The wrap is checked at the cell width less 10, and joining its pieces must rebuild
            // the text.
            const TWrappedText w = WrapText(text, cell->LogFont, width - 10);
            QString joined;
            for (const TWrappedLine &l : w.lines)
                joined += w.text.mid(l.start, l.length);
            QCOMPARE(joined, text);  // nothing lost at the breaks
            return;
        }
        // With borders 2 and 2 and one line, this is lineHeight + 6.
        QCOMPARE(cell->MinHeight, lines * lineHeight() + topWidth + bottomWidth + 2);
    }

    // Lines break after spaces and next to Chinese characters, never inside a
    // code or a number unless it is wider than the whole line. Each cell is
    // exactly as wide as `fits` in the default font.
    void wrapKeepsCodesWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fits");
        QTest::addColumn<QString>("lines");  // joined with "|"
        QTest::newRow("contract code after a label") << "合同 HT-HD-20261213"
                                                     << "HT-HD-20261213"
                                                     << "合同 |HT-HD-20261213";
        QTest::newRow("two invoice codes") << "FP20261213001 FP20261213002"
                                           << "FP20261213001 FP"
                                           << "FP20261213001 |FP20261213002";
        QTest::newRow("specification then Chinese") << "3×240+1×120电缆"
                                                    << "3×240+1×120电"
                                                    << "3×240+1×120电|缆";
        QTest::newRow("negative amount after Chinese") << "合计-1,234.56"
                                                       << "合计-1,234"
                                                       << "合计|-1,234.56";
        QTest::newRow("paths and times") << "a/b_c.d 12:30"
                                         << "a/b_c.d 1"
                                         << "a/b_c.d |12:30";
        QTest::newRow("everything fits") << "HT-HD-20261213 电缆"
                                         << "HT-HD-20261213 电缆"
                                         << "HT-HD-20261213 电缆";
        QTest::newRow("Chinese wraps between characters") << "中华人民共和国"
                                                          << "中华人"
                                                          << "中华人|民共和|国";
        QTest::newRow("a comma stays with its character") << "电缆，电线"
                                                          << "电缆，"
                                                          << "电缆，|电线";
        // A number wider than the whole cell breaks by characters, as late as the width allows.
        QTest::newRow("a too long number breaks by characters") << "0123456789012"
                                                                << "01234"
                                                                << "01234|56789|012";
        QTest::newRow("a too long code after a label") << "单号 202612130011"
                                                       << "202612"
                                                       << "单号 |202612|130011";
        // Both CR LF and a lone LF end a line. `fits` is wide enough that only these breaks split
        // the text.
        QTest::newRow("line breaks kept") << "HT-1\r\nHT-2\nHT-3"
                                          << "HT-1 HT-2 HT-3"
                                          << "HT-1|HT-2|HT-3";
    }
    void wrapKeepsCodesWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, fits);
        QFETCH(QString, lines);
        const TLogFont font = DefaultLogFont();
        // The width is the advance of `fits`, rounded up so that `fits` itself still fits.
        const int width = int(std::ceil(QFontMetricsF(FontOfLogFont(font)).horizontalAdvance(fits)));
        const TWrappedText wrapped = WrapText(text, font, width);
        QStringList got;
        for (const TWrappedLine &line : wrapped.lines) {
            got << wrapped.text.mid(line.start, line.length);
            // No wrapped line may be wider than the width given.
            QVERIFY(line.width <= width);
        }
        QCOMPARE(got.join('|'), lines);
        // Row heights come from the same lines the painter draws.
        QCOMPARE(MeasureTextHeight(text, font, width), int(got.size()) * lineHeight());
    }

    // Texts are wrapped once and remembered: the same text at another width
    // or in another font is wrapped anew.
    void wrapFollowsWidthAndFont()
    {
        const QString text = "中华人民共和国";
        const TLogFont small = MakeLogFont("宋体", 10), large = MakeLogFont("宋体", 20);
        // At 1000 pixels the seven characters fit on one line. At 40 they take 3 lines in the
        // small font and 7 in the large.
        QCOMPARE(WrapText(text, small, 1000).lines.size(), size_t(1));
        QCOMPARE(WrapText(text, small, 40).lines.size(), size_t(3));
        QCOMPARE(WrapText(text, large, 40).lines.size(), size_t(7));
        // The line height follows the font as well.
        QVERIFY(WrapText(text, large, 1000).lineHeight > WrapText(text, small, 1000).lineHeight);
        // Repeating the first question after the others returns the small font's result again, so
        // a remembered wrap depends on both width and font.
        QCOMPARE(WrapText(text, small, 40).lines.size(), size_t(3));
    }

    void crLfIsOneLineTaller()
    {
        TReportControl control;
        TReportLine *line = addLine(control, {200, 200}, {"AB", "AB\r\n"});
        // The width and the "AB" are the same, so the trailing CR LF alone accounts for exactly
        // one more line.
        QCOMPARE(line->Cell(1)->MinHeight - line->Cell(0)->MinHeight, lineHeight());
    }

    void lineLayout()
    {
        TReportControl control;
        // Three cells 100, 50 and 70 wide; the middle text has two lines.
        addLine(control, {100, 50, 70}, {"a", "b\r\nc", "d"});
        addLine(control, {300}, {"x"}, 60);
        control.UpdateLines();
        const TReportLine *first = control.Lines[0].get();
        const TReportLine *second = control.Lines[1].get();
        QCOMPARE(first->Cell(0)->CellLeft, control.LeftMarginPx);
        // Cells sit side by side from the left margin: 77, 177, 227.
        QCOMPARE(first->Cell(1)->CellLeft, control.LeftMarginPx + 100);
        QCOMPARE(first->Cell(2)->CellLeft, control.LeftMarginPx + 150);
        QCOMPARE(first->Cell(2)->CellIndex, 2);
        QCOMPARE(first->LineHeight(), 2 * lineHeight() + 4);  // the tallest cell
        QCOMPARE(first->LineTop, control.TopMarginPx);
        // Lines stack from the top margin with no gap.
        QCOMPARE(second->LineTop, control.TopMarginPx + first->LineHeight());
        QCOMPARE(second->LineHeight(), 60);  // dragged higher than its text
        QCOMPARE(second->Index, 1);
        // The line rectangle spans the cells' total width, 220.
        QCOMPARE(first->LineRect, (TRect{77, 77, 77 + 220, 77 + first->LineHeight()}));
    }

    void plainRects_data()
    {
        QTest::addColumn<int>("vertAlign");
        QTest::addColumn<int>("shift");  // of the text rectangle, for a line 40 high
        // The room left in a 40-high line after one text line plus 4.
        const int spare = 40 - (lineHeight() + 4);
        QTest::newRow("top") << 0 << 0;
        QTest::newRow("middle") << 1 << Nearest(spare / 2.0);
        QTest::newRow("bottom") << 2 << spare;
        QTest::newRow("other values place as top") << 7 << 0;
    }
    void plainRects()
    {
        QFETCH(int, vertAlign);
        QFETCH(int, shift);
        TReportControl control;
        TReportCell *cell = addLine(control, {120}, {"A"}, 40)->Cell(0);
        cell->VertAlign = vertAlign;
        control.UpdateLines();
        const int top = control.TopMarginPx, left = control.LeftMarginPx;
        QCOMPARE(cell->CellRect, (TRect{left, top, left + 120, top + 40}));
        // The text rectangle is inset 6 on each side and 2 at top and bottom. It spans MinHeight
        // less 4 and moves down by the alignment's shift.
        QCOMPARE(cell->TextRect, (TRect{left + 6, top + 2 + shift, left + 120 - 6, top + cell->MinHeight - 2 + shift}));
    }

    // A master whose text needs more than its block's lines grows the block
    // at its lowest line; every other line keeps its height.
    void masterGrowsLowestLine()
    {
        TReportControl control;
        // Four lines dragged to 30 each make the block 120 high.
        for (int i = 0; i < 4; ++i)
            addLine(control, {100, 100}, {}, 30);
        TReportCell *master = control.Lines[0]->Cell(0);
        for (int i = 1; i < 4; ++i)
            master->AddSlave(control.Lines[size_t(i)]->Cell(0));
        master->SetCellText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8");
        control.UpdateLines();
        // Eight text lines need 8 × lineHeight + 4, which must exceed the block's 120.
        const int required = 8 * lineHeight() + 4;
        QCOMPARE(master->RequiredHeight, required);
        QVERIFY(required > 120);
        QCOMPARE(control.Lines[0]->LineHeight(), 30);
        QCOMPARE(control.Lines[1]->LineHeight(), 30);
        QCOMPARE(control.Lines[2]->LineHeight(), 30);
        // The whole shortfall goes to the lowest line: 30 + required − 120.
        QCOMPARE(control.Lines[3]->LineHeight(), 30 + required - 120);
        QCOMPARE(master->CellRect.height(), required);
        QCOMPARE(master->CellRect.right, master->CellLeft + 100);
        // One unit wider than a plain cell's text rectangle.
        QCOMPARE(master->TextRect.right, master->CellLeft + 100 - 5);
        // A text that fits leaves every line as dragged.
        master->SetCellText("short");
        control.UpdateLines();
        QCOMPARE(control.Lines[3]->LineHeight(), 30);
        QCOMPARE(master->CellRect.height(), 120);
    }

    void slaveRelations()
    {
        TReportControl control;
        addLine(control, {100}, {"A"});
        addLine(control, {100}, {"C"});
        addLine(control, {100}, {"E"});
        TReportCell *a = control.Lines[0]->Cell(0), *c = control.Lines[1]->Cell(0), *e = control.Lines[2]->Cell(0);
        c->AddSlave(e);  // a block C/E
        a->AddSlave(c);  // joins A; E moves along
        // Joining appends each slave's text to the master's and clears it: A + C + E gives "ACE".
        QCOMPARE(a->CellText, QString("ACE"));
        QCOMPARE(c->CellText, QString());
        // C's own slave moves to A after C, and E now names A as its owner.
        QCOMPARE(a->SlaveCells, (std::vector<TReportCell *>{c, e}));
        QCOMPARE(e->OwnerCell, a);
        QVERIFY(c->SlaveCells.empty());
        a->AddSlave(c);  // already there: nothing
        QCOMPARE(a->SlaveCells.size(), size_t(2));

        // A copy of a slave joins the same master, before the source with joinBefore.
        TReportLine *extra = control.AppendLine();
        extra->CopyCells(*control.Lines[2], true);
        QCOMPARE(extra->MinHeight, 20);
        QCOMPARE(a->SlaveCells, (std::vector<TReportCell *>{c, extra->Cell(0), e}));
        // Freeing a slave's line takes it out of its master.
        control.TakeLine(3).reset();
        QCOMPARE(a->SlaveCells, (std::vector<TReportCell *>{c, e}));
        // ReleaseSlaves clears every owner link and empties the master's list.
        a->ReleaseSlaves();
        QVERIFY(!c->OwnerCell && !e->OwnerCell && a->SlaveCells.empty());
    }

    void createCellsAndWidths()
    {
        TReportLine line;
        // Starting at left 10, three cells share 100, each nearest(100 / 3) = 33, so cell 2 starts
        // at 10 + 66.
        line.CreateCells(10, 3, 100);
        QCOMPARE(line.CellCount(), 3);
        QCOMPARE(line.Cell(1)->CellWidth, 33);  // nearest(100 / 3)
        QCOMPARE(line.Cell(2)->CellLeft, 10 + 66);
        QCOMPARE(line.Cell(2)->CellIndex, 2);
        // Widths below 10 are raised to 10.
        line.Cell(0)->SetWidth(3);
        QCOMPARE(line.Cell(0)->CellWidth, 10);
    }

    void hitTest()
    {
        TReportControl control;
        addLine(control, {100, 100}, {}, 30);
        addLine(control, {100, 100}, {}, 30);
        TReportCell *master = control.Lines[0]->Cell(1);
        master->AddSlave(control.Lines[1]->Cell(1));
        control.UpdateLines();
        const int x0 = control.LeftMarginPx, y0 = control.TopMarginPx;
        QCOMPARE(control.CellAtPoint(x0, y0), control.Lines[0]->Cell(0));
        // The first cell covers x0 to x0 + 99 and y0 to y0 + 29; the next pixel belongs to the
        // next cell or line.
        QCOMPARE(control.CellAtPoint(x0 + 99, y0 + 29), control.Lines[0]->Cell(0));
        QCOMPARE(control.CellAtPoint(x0 + 100, y0 + 5), master);   // a right edge belongs to the next cell
        QCOMPARE(control.CellAtPoint(x0 + 150, y0 + 45), master);  // the slave answers with its master
        QCOMPARE(control.CellAtPoint(x0 + 50, y0 + 45), control.Lines[1]->Cell(0));
        // Left of the margin there is no cell, and below y0 + 60 there is no line.
        QCOMPARE(control.CellAtPoint(x0 - 1, y0 + 5), nullptr);
        QCOMPARE(control.CellAtPoint(x0 + 50, y0 + 60), nullptr);  // below the last line
    }

    void margins()
    {
        TReportControl control;
        addLine(control, {100}, {"a"});
        control.SetMargins(25, 10, 5, 0);
        // At 96 pixels per 25 mm: 25 gives 96, 10 gives 38.4, so 38, 5 gives 19.2, so 19, and 0
        // stays 0.
        QCOMPARE(control.LeftMarginPx, 96);
        QCOMPARE(control.TopMarginPx, 38);
        QCOMPARE(control.RightMarginPx, 19);  // nearest(19.2)
        QCOMPARE(control.BottomMarginPx, 0);
        // Setting the margins moves existing cells and lines at once.
        QCOMPARE(control.Lines[0]->Cell(0)->CellLeft, 96);
        QCOMPARE(control.Lines[0]->LineTop, 38);
        const TReportControl::Margins m = control.GetMargins();
        // GetMargins returns the millimetre values in the order they were set.
        QCOMPARE(QList<int>({m.left, m.top, m.right, m.bottom}), QList<int>({25, 10, 5, 0}));
    }

    // A QR cell paints its code's modules as a square, a quiet zone of four
    // modules around it, placed by the cell's alignment; a text too long for
    // any code prints as text.
    void qrCodeCells_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("horzAlign");
        QTest::addColumn<int>("vertAlign");
        QTest::newRow("wide cell, left") << 300 << 120 << 0 << 1;
        QTest::newRow("wide cell, centred") << 300 << 120 << 1 << 0;
        QTest::newRow("wide cell, right") << 300 << 120 << 2 << 2;
        QTest::newRow("tall cell") << 100 << 260 << 1 << 1;
    }
    void qrCodeCells()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, horzAlign);
        QFETCH(int, vertAlign);
        const QString text = "单号:XS0001;日期:2026-12-13;客户:江苏华能电力工程有限公司;金额:6150.00";
        TReportControl control;
        // Margins of 10 put the cell at (10, 10), inside the image's 20 extra pixels.
        control.LeftMarginPx = control.TopMarginPx = 10;
        TReportLine *line = addLine(control, {width}, {text}, height);
        TReportCell *cell = line->Cell(0);
        // With the borders off, only the code's square differs from the grey fill.
        cell->SetBorders(false, false, false, false, 1, 1, 1, 1);
        cell->HorzAlign = horzAlign;
        cell->VertAlign = vertAlign;
        cell->QrCode = true;
        // Recomputes MinHeight now that the cell is a QR cell.
        cell->CalcMinHeight();
        control.UpdateLines();
        QCOMPARE(line->LineHeight(), height);  // the code takes the height it is given

        // Drawing at four times the size measures module edges to within a pixel or two.
        constexpr int scale = 4;
        QImage image((width + 20) * scale, (height + 20) * scale, QImage::Format_RGB32);
        image.fill(Qt::gray);  // the code's square is white, the rest of the page not
        QPainter painter(&image);
        painter.scale(scale, scale);
        PaintReportLines(painter, control.LineList(), true);
        painter.end();
        QRect square, dark;
        // Any non-grey pixel widens square. Pixels with a grey level below 64 widen dark, which
        // spans the code's outermost dark modules.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (pixel != QColor(Qt::gray).rgb())
                    square |= QRect(x, y, 1, 1);
                if (qGray(pixel) < 64)
                    dark |= QRect(x, y, 1, 1);
            }
        const TQrCode code = EncodeQrCode(text);
        QVERIFY(code.size >= 21);
        const int side = qMin(width, height) - 4;  // within the borders' room
        QVERIFY(qAbs(square.width() - side * scale) <= 2 && qAbs(square.height() - side * scale) <= 2);
        const TRect &r = cell->CellRect;
        // Left alignment puts the square 2 in from the left edge, centring halves the spare width,
        // and right alignment puts it 2 from the right edge. The vertical alignment does the same
        // with top and bottom. For example, 300 × 120 gives a side of 116.
        const int expectedLeft = horzAlign == 0   ? r.left + 2
                                 : horzAlign == 1 ? r.left + (width - side) / 2
                                                  : r.right - 2 - side;
        const int expectedTop = vertAlign == 0   ? r.top + 2
                                : vertAlign == 1 ? r.top + (height - side) / 2
                                                 : r.bottom - 2 - side;
        QVERIFY2(qAbs(square.left() - expectedLeft * scale) <= scale, qPrintable(QString::number(square.left())));
        QVERIFY2(qAbs(square.top() - expectedTop * scale) <= scale, qPrintable(QString::number(square.top())));
        // The square holds the code plus a quiet zone on each side, so one module is its width
        // divided by size + 2 × QrQuietZone.
        const double module = double(square.width()) / (code.size + 2 * QrQuietZone);
        QVERIFY(qAbs(dark.left() - square.left() - QrQuietZone * module) <= 1.5);  // the finder pattern's corner
        QVERIFY(qAbs(dark.top() - square.top() - QrQuietZone * module) <= 1.5);
        // Samples every module's centre and requires dark pixels exactly where the code has dark
        // modules.
        for (int y = 0; y < code.size; ++y)
            for (int x = 0; x < code.size; ++x) {
                const QPoint centre(int(square.left() + (QrQuietZone + x + 0.5) * module),
                                    int(square.top() + (QrQuietZone + y + 0.5) * module));
                QCOMPARE(qGray(image.pixel(centre)) < 128, code.isDark(x, y));
            }

        cell->SetCellText(QString("码").repeated(1500));  // 4,500 bytes of UTF-8: beyond any QR code
        // EncodeQrCode reports a text it cannot encode, and an empty text, by a size of 0.
        QCOMPARE(EncodeQrCode(cell->CellText).size, 0);
        QCOMPARE(EncodeQrCode(QString()).size, 0);
    }
};

QTEST_MAIN(TestReportModel)
#include "test_report_model.moc"
