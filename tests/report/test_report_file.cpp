// The template file format: byte layout, the three versions, merges, pictures,
// and refusal of damaged files without a crash and without loading anything.
#include "EptBuilder.h"
#include "ReportTestUtil.h"
#include "platform/Gbk.h"
#include "report/model/Bmp.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace ReportTest;

namespace {
// A 24-bit bottom-up BMP written from the BMP layout, all pixels one colour.
QByteArray tinyBmp(int w, int h, QColor colour)
{
    // Each BMP row is padded to a multiple of four bytes: 3 pixels give 9 bytes, padded to 12, and
    // 5 pixels give 15, padded to 16.
    const int row = (w * 3 + 3) / 4 * 4;
    QByteArray o("BM");
    // This is the 14-byte file header. The total size is 54 header bytes (14 for the file header
    // plus 40 for the info header) plus the padded rows. Then come the reserved word and the
    // offset 54 where the pixels start.
    EptBuilder::i32(o, 54 + row * h);
    EptBuilder::i32(o, 0);
    EptBuilder::i32(o, 54);
    // The info header starts with its own size, 40, then the width and a positive height, which
    // makes the rows run bottom-up.
    for (int v : {40, w, h})
        EptBuilder::i32(o, v);
    // One plane at 24 bits a pixel. The damage tests below patch this header at offsets 18, 22, 28
    // and 34, so the field order here fixes those offsets.
    EptBuilder::u16(o, 1);
    EptBuilder::u16(o, 24);
    // These are no compression, the pixel data size, the two resolution fields, and zero for the
    // colours used and important.
    for (int v : {0, row * h, 3780, 3780, 0, 0})
        EptBuilder::i32(o, v);
    for (int y = 0; y < h; ++y) {
        // The padding bytes past 3 × w stay zero.
        QByteArray r(row, '\0');
        for (int x = 0; x < w; ++x) {
            // BMP stores each pixel as blue, green, red. Since every pixel has the same colour,
            // the bottom-up row order makes no difference.
            r[3 * x] = char(colour.blue());
            r[3 * x + 1] = char(colour.green());
            r[3 * x + 2] = char(colour.red());
        }
        o += r;
    }
    return o;
}

// Makes a 5×3 BMP through Qt's own BMP writer in the given pixel format, so the reader is checked
// against files it did not write itself.
QByteArray qtBmp(QImage::Format format)
{
    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    // Filling in ARGB32 first and then converting gives every format the same colour, mapped to an
    // index or a single bit where the format needs it.
    image = image.convertToFormat(format);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The merge, picture and damage tests share this example. damagedFiles_data patches offsets
// recorded by building this same example, so changing it moves every patched field.
EptBuilder mergedExample()
{
    // Line 1 holds a master whose slaves lie in lines 2 and 3; line 0 has a picture.
    EptBuilder b;
    b.lines = {{{"title"}}, {{"master"}, {"right"}}, {{""}, {"x"}}, {{""}, {"y"}}};
    b.lines[0][0].picture = tinyBmp(3, 2, Qt::red);
    // Slaves are listed as (line, cell) pairs. Both lie below the master, so the reader can only
    // resolve them after reading the later lines.
    b.lines[1][0].slaves = {{2, 0}, {3, 0}};
    // Each slave names its master in turn. Both sides must agree, as the "slave whose owner says
    // otherwise" damage row shows.
    b.lines[2][0].ownerLine = b.lines[3][0].ownerLine = 1;
    b.lines[2][0].ownerCell = b.lines[3][0].ownerCell = 0;
    return b;
}

// The kind defaults to Template. The Page kind changes both the error message and whether display
// formats are kept.
TReportFileContent read(const QByteArray &bytes, TReportFileKind kind = TReportFileKind::Template)
{
    return ReadReportFile(bytes, kind);
}
}  // namespace

class TestReportFile : public QObject {
    Q_OBJECT
private slots:
    // One line with one empty cell: header 59, cell count 4, line 32, cell 182, trailer 20.
    void example297Bytes()
    {
        QTemporaryDir dir;
        TReportControl control;
        // One cell 100 wide. UpdateLines lays the line out before SaveToFile writes it.
        addLine(control, {100});
        control.UpdateLines();
        const QString path = dir.filePath("one.ept");
        control.SaveToFile(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // 59 + 4 + 32 + 182 + 20 = 297 bytes, matching the record sizes listed above.
        QCOMPARE(bytes.size(), 297);
        // The magic 0xAA57 is stored little-endian, so the low byte 0x57 comes first.
        QCOMPARE(bytes.left(2), QByteArray("\x57\xAA"));
        QCOMPARE(EptBuilder::readI32(bytes, 2), 100);  // zoom
        // Margin pixels come from millimetres at 96 per 25 mm: 20 mm gives 76.8, rounded to 77,
        // and 10 mm gives 38.4, so 38.
        QCOMPARE(EptBuilder::readI32(bytes, 14), 77);  // left margin, then top
        QCOMPARE(EptBuilder::readI32(bytes, 18), 77);
        QCOMPARE(EptBuilder::readI32(bytes, 22), 38);  // right
        QCOMPARE(EptBuilder::readI32(bytes, 30), 20);  // left mm, then top, right, bottom
        QCOMPARE(EptBuilder::readI32(bytes, 34), 20);
        QCOMPARE(EptBuilder::readI32(bytes, 38), 10);
        QCOMPARE(EptBuilder::readI32(bytes, 42), 15);
        QCOMPARE(bytes.at(46), char(1));              // Reserved1
        QCOMPARE(EptBuilder::readI32(bytes, 55), 1);  // lines
        QCOMPARE(EptBuilder::readI32(bytes, 59), 1);  // cells of line 0
        // The cell record begins after the header, the cell count and the 32-byte line record, at
        // offset 95.
        const int cell = 59 + 4 + 32;
        QCOMPARE(EptBuilder::readI32(bytes, cell + 12), 100);  // CellWidth
        QCOMPARE(EptBuilder::readI32(bytes, cell + 101), 0);   // text length
        // An owner line of -1 marks a cell that belongs to no master. The owner cell follows at
        // +174 and the slave count at +178.
        QCOMPARE(EptBuilder::readI32(bytes, cell + 170), -1);  // owner line
        QCOMPARE(EptBuilder::readI32(bytes, cell + 178), 0);   // slaves
        // The 20-byte trailer starts at 95 + 182 = 277. It holds the paper code, orientation,
        // length and width in tenths of a millimetre (2970 × 2100 is A4's 297 × 210 mm), then
        // FooterStart.
        QCOMPARE(EptBuilder::readI32(bytes, 277), 9);          // A4
        QCOMPARE(EptBuilder::readI32(bytes, 281), 1);          // portrait
        QCOMPARE(EptBuilder::readI32(bytes, 285), 2970);
        QCOMPARE(EptBuilder::readI32(bytes, 289), 2100);
        QCOMPARE(EptBuilder::readI32(bytes, 293), 0);  // FooterStart
    }

    // Each row gives the magic to write and what the reader must return. 0xAA55 has no format
    // field, so the format comes back empty even though the builder was given one.
    void versions_data()
    {
        QTest::addColumn<int>("magic");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("picture");
        QTest::newRow("0xAA55: no format, no picture") << 0xAA55 << "" << false;
        QTest::newRow("0xAA56: format") << 0xAA56 << "0,.00" << false;
        QTest::newRow("0xAA57: format and picture") << 0xAA57 << "0,.00" << true;
    }
    void versions()
    {
        QFETCH(int, magic);
        QFETCH(QString, format);
        QFETCH(bool, picture);
        // The builder lays out the fields according to the version in the magic.
        EptBuilder b{uint16_t(magic)};
        b.lines = {{{"客户名称", "0,.00"}, {"#VQ.金额", "0,.00"}}};
        if (picture)
            b.lines[0][1].picture = tinyBmp(4, 3, QColor(0, 0, 255));
        const TReportFileContent c = read(b.build());
        QCOMPARE(c.magic, uint16_t(magic));
        const TReportCell *cell = c.lines[0]->Cell(1);
        QCOMPARE(c.lines[0]->Cell(0)->CellText, QString("客户名称"));
        QCOMPARE(cell->CellText, QString("#VQ.金额"));
        QCOMPARE(cell->DisplayFormat, format);
        QCOMPARE(cell->HasPicture, picture);
        if (picture) {
            QCOMPARE(cell->Picture.size(), QSize(4, 3));
            // Checking pixel (2, 1) shows that the colour and channel order survive, not just the
            // size.
            QCOMPARE(cell->Picture.pixelColor(2, 1), QColor(0, 0, 255));
        }
        QCOMPARE(cell->LogFont.FaceName(), QString("Tahoma"));
        // Saving writes 0xAA57 whatever was read.
        const QByteArray again = WriteReportFile(c.page, c.lineList(), TReportFileKind::Template);
        QCOMPARE(again.left(2), QByteArray("\x57\xAA"));
        // Reading the rewritten file returns the same format, which stays empty for 0xAA55.
        QCOMPARE(read(again).lines[0]->Cell(1)->DisplayFormat, format);
    }

    void mergesResolveForward()
    {
        const TReportFileContent c = read(mergedExample().build());
        TReportCell *master = c.lines[1]->Cell(0);
        // SlaveCells keeps the order of the file's slave list.
        QCOMPARE(master->SlaveCells, (std::vector<TReportCell *>{c.lines[2]->Cell(0), c.lines[3]->Cell(0)}));
        QCOMPARE(c.lines[3]->Cell(0)->OwnerCell, master);
        QVERIFY(c.lines[0]->Cell(0)->HasPicture);
        QCOMPARE(c.lines[0]->Cell(0)->Picture.pixelColor(0, 0), QColor(Qt::red));
        // Written back: the slave in line 3 names its master as (1, 0).
        TReportControl control;
        QTemporaryDir dir;
        // Loading through TReportControl makes the rewrite below start from a control's state
        // rather than from a TReportFileContent.
        const QString path = writeFile(dir.filePath("m.ept"), mergedExample().build());
        control.LoadFromFile(path);
        const QByteArray out = WriteReportFile(control, control.LineList(), TReportFileKind::Template);
        // The expected offsets come from a second build whose picture is what the writer emits for
        // the loaded image. That way the picture lengths match and the offsets line up with out.
        EptBuilder plain = mergedExample();
        plain.lines[0][0].picture = BmpFileImage(c.lines[0]->Cell(0)->Picture);
        // The comma expression runs build() for its side effect of filling at, then copies the
        // map.
        const QMap<QString, int> at = (plain.build(), plain.at);
        // Each owner block holds the owner line, the owner cell at +4, the slave count at +8, then
        // the slave pairs from +12.
        QCOMPARE(EptBuilder::readI32(out, at["3.0.owner"]), 1);
        QCOMPARE(EptBuilder::readI32(out, at["3.0.owner"] + 4), 0);
        QCOMPARE(EptBuilder::readI32(out, at["1.0.owner"] + 8), 2);  // two slaves
        QCOMPARE(read(out).lines[1]->Cell(0)->SlaveCells.size(), size_t(2));
        // The block draws over its three lines.
        QCOMPARE(control.Lines[1]->Cell(0)->CellRect.bottom, control.Lines[3]->LineRect.bottom);
    }

    void picturesOfOtherWriters_data()
    {
        QTest::addColumn<QByteArray>("bmp");
        QTest::newRow("8-bit with colour table") << qtBmp(QImage::Format_Indexed8);
        QTest::newRow("1-bit") << qtBmp(QImage::Format_Mono);
        QTest::newRow("24-bit") << qtBmp(QImage::Format_RGB888);
        QTest::newRow("32-bit") << qtBmp(QImage::Format_ARGB32);
        QImage ours(7, 2, QImage::Format_RGB32);
        ours.fill(Qt::green);
        QTest::newRow("ours") << BmpFileImage(ours);
    }
    void picturesOfOtherWriters()
    {
        QFETCH(QByteArray, bmp);
        EptBuilder b;
        b.lines = {{{"a"}, {"b"}}};
        // The picture sits in the first cell, so the second cell's record comes after it.
        b.lines[0][0].picture = bmp;
        const TReportFileContent c = read(b.build());
        QVERIFY(!c.lines[0]->Cell(0)->Picture.isNull());
        QCOMPARE(c.lines[0]->Cell(1)->CellText, QString("b"));  // the next record is found again
    }

    void textsEndAtZeroByte()
    {
        EptBuilder b;
        b.lines = {{{""}, {"AB"}}};
        QByteArray bytes = b.build();
        // at["0.1.text"] is the offset of the text's length field; the text bytes begin 4 later.
        const int at = b.at["0.1.text"];
        // The length field still says 2. Zeroing the second byte shows the text ends at the first
        // zero byte while the rest of the file still parses.
        bytes[at + 4 + 1] = '\0';  // "A\0"
        const TReportFileContent c = read(bytes);
        QCOMPARE(c.lines[0]->Cell(1)->CellText, QString("A"));
        // An empty text reads as an empty QString.
        QCOMPARE(c.lines[0]->Cell(0)->CellText, QString());
    }

    void pageFilesDropFormats()
    {
        EptBuilder b;
        b.lines = {{{"1,234.50", "0,.00"}}};
        // Reading as Page clears the format stored in a template file.
        const TReportFileContent c = read(b.build(), TReportFileKind::Page);
        QCOMPARE(c.lines[0]->Cell(0)->DisplayFormat, QString());
        const TReportFileContent t = read(b.build());
        // Writing as Page drops the format too, while writing the same content as Template keeps
        // "0,.00".
        const QByteArray page = WriteReportFile(t.page, t.lineList(), TReportFileKind::Page);
        QCOMPARE(read(page).lines[0]->Cell(0)->DisplayFormat, QString());
        QCOMPARE(
            read(WriteReportFile(t.page, t.lineList(), TReportFileKind::Template)).lines[0]->Cell(0)->DisplayFormat,
            QString("0,.00"));
    }

    void longTexts()
    {
        TReportControl control;
        // 1501 characters at two GBK bytes each make 3002 bytes, two above the 3000-byte limit.
        addLine(control, {100}, {QString(1501, QChar(0x4E2D))});  // 3002 bytes in GBK
        // A template refuses the over-long text with ReportError. A page file is written with the
        // text cut to 1500 characters, 3000 bytes.
        QVERIFY_THROWS_EXCEPTION(ReportError, WriteReportFile(control, control.LineList(), TReportFileKind::Template));
        const QByteArray page = WriteReportFile(control, control.LineList(), TReportFileKind::Page);
        QCOMPARE(read(page, TReportFileKind::Page).lines[0]->Cell(0)->CellText, QString(1500, QChar(0x4E2D)));
    }

    // Texts are written in GB18030: characters outside GBK survive a template
    // saved by the designer and a page file; files written in GBK read alike.
    void charactersOutsideGbk_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("superscript two") << QString("4×185mm²");
        QTest::newRow("euro") << QString("单价€12");
        QTest::newRow("emoji") << QString("好评😀");
        QTest::newRow("Korean") << QString("한국전선");
        QTest::newRow("rare ideograph") << QString("𠀋镀锡");
    }
    void charactersOutsideGbk()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        TReportControl control;
        addLine(control, {100, 100}, {text, "电缆"});
        // The face name is the first four characters of the text, so font names go through the
        // same encoding as cell texts.
        control.Lines[0]->Cell(0)->SetLogFont(MakeLogFont(text.left(4), 10));
        control.UpdateLines();
        control.SaveToFile(dir.filePath("t.ept"));
        TReportControl loaded;
        loaded.LoadFromFile(dir.filePath("t.ept"));
        QCOMPARE(loaded.Lines[0]->Cell(0)->CellText, text);
        QCOMPARE(loaded.Lines[0]->Cell(0)->LogFont.FaceName(), text.left(4));
        // The page file is checked on its own, apart from the designer's template save above.
        const QByteArray page = WriteReportFile(control, control.LineList(), TReportFileKind::Page);
        QCOMPARE(read(page, TReportFileKind::Page).lines[0]->Cell(0)->CellText, text);
        // A GBK character is written as in GBK.
        QCOMPARE(read(page).lines[0]->Cell(1)->CellText, QString("电缆"));
        // The bytes of 电缆 appear unchanged, so GB18030 output matches GBK byte for byte for GBK
        // characters.
        QVERIFY(page.contains(ToGbk("电缆")));
    }

    void gbkFilesRead()
    {
        EptBuilder b;  // writes its texts in GBK, as older files are
        b.lines = {{{"单价€12 电缆"}}};
        QVERIFY(b.build().contains(char(0x80)));  // the euro sign of code page 936, which GB18030 lacks
        // The reader maps that byte back to the euro sign rather than dropping it.
        QCOMPARE(read(b.build()).lines[0]->Cell(0)->CellText, QString("单价€12 电缆"));
    }

    // Page texts above 3000 bytes are cut on a whole character, four-byte
    // characters included.
    void longTextsCutOnCharacters_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("keptUnits");
        // In each row keptUnits × bytes per unit is 3000: 1500 × 2, 750 × 4, 600 × 5, 500 × 6.
        QTest::newRow("two-byte") << QString("中") << 1500;
        QTest::newRow("four-byte") << QString("😀") << 750;
        QTest::newRow("one then four") << QString("a😀") << 600;   // 5 bytes a unit
        QTest::newRow("four then one") << QString("😀ab") << 500;  // 6 bytes a unit
    }
    void longTextsCutOnCharacters()
    {
        QFETCH(QString, unit);
        QFETCH(int, keptUnits);
        TReportControl control;
        // Two extra units push the text past 3000 bytes by two units' worth, so the writer must
        // cut.
        addLine(control, {100}, {unit.repeated(keptUnits) + unit + unit});
        const QByteArray page = WriteReportFile(control, control.LineList(), TReportFileKind::Page);
        const QString back = read(page, TReportFileKind::Page).lines[0]->Cell(0)->CellText;
        QVERIFY(back.startsWith(unit.repeated(keptUnits)));
        // The cut keeps at most 3000 bytes and loses less than one unit; for "a😀" at least 2996
        // bytes remain.
        QVERIFY(ToGb18030(back).size() <= 3000);
        QVERIFY(ToGb18030(back).size() > 3000 - ToGb18030(unit).size());
        // No replacement character means no piece of a two-byte or four-byte character was left at
        // the end.
        QVERIFY(!back.contains(QChar::ReplacementCharacter));
    }

    void roundTripOfEveryField()
    {
        TReportControl control;
        // SetMargins takes left, top, right and bottom in millimetres, as the model test of
        // margins shows.
        control.SetMargins(12, 13, 14, 15);
        control.DataLinesPerPage = 17;
        control.FooterStart = 3;
        // The paper fields are code, orientation, length and width.
        control.Paper = {8, 2, 4200, 2970};
        // Two cells 120 and 80 wide with the texts given and a dragged line height of 44.
        TReportLine *line = addLine(control, {120, 80}, {"名称\r\n第二行", "x"}, 44);
        TReportCell *c = line->Cell(0);
        // Four border flags for left, top, right and bottom, then the four widths; the read-back
        // checks top width 2.
        c->SetBorders(false, true, false, true, 1, 2, 1, 2);
        c->Diagonal = 0x401;
        c->TextColor = 0x0000FF;
        // Colours are TColorRef values; 0x00E4E4E4 must come back equal to 0xE4E4E4.
        c->BackColor = 0x00E4E4E4;
        c->HorzAlign = 2;
        c->VertAlign = 0;
        c->ReadOnly = true;
        c->DisplayFormat = "0.000";
        c->SetLogFont(MakeLogFont("黑体", 14, true, true, true, false));
        c->Picture = QImage(6, 4, QImage::Format_RGB32);
        c->Picture.fill(QColor(1, 2, 3));
        c->HasPicture = true;
        // Layout runs before saving, so CellRect and MinHeight have values to compare after
        // loading.
        control.UpdateLines();
        QTemporaryDir dir;
        control.SaveToFile(dir.filePath("all.ept"));
        TReportControl back;
        back.LoadFromFile(dir.filePath("all.ept"));
        QCOMPARE(back.LeftMarginMM, 12);
        // Compared in pixels: the header stores pixel margins next to the millimetres, so the
        // loaded value must match the saved control's.
        QCOMPARE(back.TopMarginPx, control.TopMarginPx);
        QCOMPARE(back.DataLinesPerPage, 17);
        QCOMPARE(back.FooterStart, 3);
        QCOMPARE(back.Paper, (TPaperSettings{8, 2, 4200, 2970}));
        const TReportCell *d = back.Lines[0]->Cell(0);
        QCOMPARE(back.Lines[0]->DragHeight, 44);
        QCOMPARE(d->CellText, c->CellText);
        QCOMPARE(QList<bool>({d->LeftLine, d->TopLine, d->RightLine, d->BottomLine}),
                 QList<bool>({false, true, false, true}));
        QCOMPARE(d->TopLineWidth, 2);
        QCOMPARE(d->Diagonal, 0x401);
        QCOMPARE(d->TextColor, TColorRef(0x0000FF));
        QCOMPARE(d->BackColor, TColorRef(0xE4E4E4));
        QCOMPARE(d->HorzAlign, 2);
        QCOMPARE(d->VertAlign, 0);
        QVERIFY(d->ReadOnly);
        QCOMPARE(d->DisplayFormat, QString("0.000"));
        QCOMPARE(d->LogFont, c->LogFont);
        QCOMPARE(d->Picture.pixelColor(5, 3), QColor(1, 2, 3));
        QCOMPARE(d->CellRect, c->CellRect);
        QCOMPARE(d->MinHeight, c->MinHeight);
        // Loading records the control's page size in the engine-wide state.
        QCOMPARE(ReportEngineState().RememberedPageSize, QSize(back.PageWidth, back.PageHeight));
    }

    void paperSettings_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSizeF>("millimetres");
        QTest::addColumn<bool>("landscape");
        // Length and width are in tenths of a millimetre. A known code with zero sizes still gives
        // its standard size.
        QTest::newRow("A4") << 9 << 1 << 2970 << 2100 << QSizeF(210, 297) << false;
        QTest::newRow("A3 landscape") << 8 << 2 << 0 << 0 << QSizeF(297, 420) << true;
        QTest::newRow("A5") << 11 << 1 << 0 << 0 << QSizeF(148, 210) << false;
        // A user size of 1400 × 2410 gives 241 × 140 mm, since the expected size lists the width
        // first.
        QTest::newRow("user size") << 256 << 1 << 1400 << 2410 << QSizeF(241, 140) << false;
        // An unknown code falls back to the sizes stored with it.
        QTest::newRow("unknown code, sizes given") << 30000 << 1 << 930 << 1900 << QSizeF(190, 93) << false;
        // Code 0 with no sizes gives A4.
        QTest::newRow("nothing usable is A4") << 0 << 1 << 0 << 0 << QSizeF(210, 297) << false;
    }
    void paperSettings()
    {
        QFETCH(int, code);
        QFETCH(int, orientation);
        QFETCH(int, length);
        QFETCH(int, width);
        QFETCH(QSizeF, millimetres);
        QFETCH(bool, landscape);
        const TPaperSettings paper{code, orientation, length, width};
        const QSizeF mm = paper.pageSize().size(QPageSize::Millimeter);
        QVERIFY(qAbs(mm.width() - millimetres.width()) < 1 && qAbs(mm.height() - millimetres.height()) < 1);
        QCOMPARE(paper.orientation() == QPageLayout::Landscape, landscape);
        // Converting back through QPageLayout keeps the orientation, as 1 for portrait or 2 for
        // landscape.
        const TPaperSettings back =
            TPaperSettings::FromPageLayout(QPageLayout(paper.pageSize(), paper.orientation(), {}));
        QCOMPARE(back.Orientation, landscape ? 2 : 1);
        // Only the three standard codes are required to return unchanged; user and unknown sizes
        // are not checked here.
        if (code == 9 || code == 8 || code == 11)
            QCOMPARE(back.PaperSize, code);
    }

    // Every damage is refused with the format's message; nothing is loaded.
    // QR cells are listed after the trailer: a file without them is as
    // before, a reader that stops at the trailer reads the rest unchanged,
    // and bytes after the trailer that are not the list are left alone.
    void qrCellsAfterTheTrailer()
    {
        TReportControl control;
        addLine(control, {100, 100}, {"a", "单号:XS0001"});
        addLine(control, {200}, {"b"});
        control.UpdateLines();
        const QByteArray plain = WriteReportFile(control, control.LineList(), TReportFileKind::Template);
        control.Lines[0]->Cell(1)->QrCode = true;
        control.Lines[1]->Cell(0)->QrCode = true;
        const QByteArray withQr = WriteReportFile(control, control.LineList(), TReportFileKind::Template);
        // The list only appends: every byte of the plain file comes first, unchanged.
        QCOMPARE(withQr.left(plain.size()), plain);
        QCOMPARE(withQr.mid(plain.size(), 4), QByteArray("TQR1"));
        // The tag "TQR1", a 4-byte count, then 8 bytes for each QR cell (line index and cell
        // index): 4 + 4 + 16.
        QCOMPARE(withQr.size(), plain.size() + 4 + 4 + 2 * 8);
        for (TReportFileKind kind : {TReportFileKind::Template, TReportFileKind::Page}) {
            const TReportFileContent back = read(withQr, kind);
            QVERIFY(!back.lines[0]->Cell(0)->QrCode);
            QVERIFY(back.lines[0]->Cell(1)->QrCode);
            QVERIFY(back.lines[1]->Cell(0)->QrCode);
            // Both kinds read the list, and writing back gives exactly the same bytes.
            QCOMPARE(WriteReportFile(back.page, back.lineList(), kind), withQr);
        }
        // Unrelated bytes after the trailer are not taken for a list and do not stop the file from
        // loading.
        const TReportFileContent older = read(plain + "other writer's bytes");
        QVERIFY(!older.lines[0]->Cell(1)->QrCode);
        QCOMPARE(older.lines[0]->Cell(1)->CellText, QString("单号:XS0001"));
    }

    void damagedQrCellLists_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("pairs");
        QTest::newRow("count beyond the file") << 3 << QList<int>{0, 0};
        QTest::newRow("negative count") << -1 << QList<int>{};
        QTest::newRow("line that does not exist") << 1 << QList<int>{2, 0};
        QTest::newRow("cell that does not exist") << 1 << QList<int>{1, 1};
        QTest::newRow("negative position") << 1 << QList<int>{0, -1};
    }
    void damagedQrCellLists()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, pairs);
        TReportControl control;
        addLine(control, {100, 100});
        addLine(control, {200});
        control.UpdateLines();
        // A valid file followed by the tag; the count and pairs follow as 32-bit values.
        QByteArray bytes = WriteReportFile(control, control.LineList(), TReportFileKind::Template) + "TQR1";
        for (int v : QList<int>{count} + pairs) {
            // Each value is appended as four zero bytes, then written in place through patchI32.
            bytes += QByteArray(4, 0);
            EptBuilder::patchI32(bytes, int(bytes.size()) - 4, v);
        }
        // Once the tag is present, a list that does not fit the file or the lines is refused,
        // unlike other writers' trailing bytes.
        QVERIFY_THROWS_EXCEPTION(TReportFileError, read(bytes));
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Offsets come from building a second copy of the same example. Both builds give the same
        // bytes, so b.at locates fields in good.
        const QByteArray good = mergedExample().build();
        EptBuilder b = mergedExample();
        b.build();
        const QMap<QString, int> at = b.at;
        // Copies the good file and writes one 32-bit value at a named field plus an offset.
        auto patched = [&](const QString &field, int delta, int value) {
            QByteArray bytes = good;
            EptBuilder::patchI32(bytes, at[field] + delta, value);
            return bytes;
        };
        QByteArray magic = good;
        // Changes the low magic byte from 0x57 to 0x58.
        magic[0] = 0x58;
        QTest::newRow("bad magic") << magic;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text longer than 3000") << patched("2.1.text", 0, 3001);
        QTest::newRow("negative text length") << patched("2.1.text", 0, -1);
        // The last text claims 2000 bytes, which is below the limit but more than remain in the
        // file.
        QTest::newRow("text beyond the file") << patched("3.1.text", 0, 2000);
        QTest::newRow("line count beyond the file") << patched("lineCount", 0, 1000000);
        QTest::newRow("negative line count") << patched("lineCount", 0, -2);
        QTest::newRow("cell count beyond the file") << patched("lineCount", 4, 0x7FFFFFFF);
        QTest::newRow("owner line that does not exist") << patched("2.0.owner", 0, 9);
        QTest::newRow("owner cell that does not exist") << patched("2.0.owner", 4, 5);
        // At owner + 12 lies the first slave's line, set here to a line that does not exist.
        QTest::newRow("slave that does not exist") << patched("1.0.owner", 12, 7);
        QTest::newRow("slave whose owner says otherwise") << patched("2.0.owner", 0, -1);
        QTest::newRow("slave of another cell") << patched("3.0.owner", 4, 1);
        EptBuilder upward = mergedExample();  // a master below its slave, which does not name it
        upward.lines[3][1].slaves = {{0, 0}};
        QTest::newRow("slave above a master it does not name") << upward.build();
        // Setting the first slave's line to 1 makes the pair (1, 0), the master itself.
        QTest::newRow("master listing itself") << patched("1.0.owner", 12, 1);
        QTest::newRow("negative slave count") << patched("1.0.owner", 8, -1);
        // The record offset + 12 is CellWidth, as in the 297-byte example.
        QTest::newRow("width beyond any page") << patched("0.0.record", 12, 2000000000);
        QByteArray wide = patched("2.0.record", 12, 600000);  // each cell within bounds, the line not
        EptBuilder::patchI32(wide, at["2.1.record"] + 12, 600000);
        QTest::newRow("cells side by side beyond any page") << wide;
        QByteArray bm = good;
        bm[at["0.0.text"] + 4 + 5 + 4 + 1] = 'X';  // "title", format length, picture flag, then "BM"
        QTest::newRow("picture that is not BMP") << bm;
        EptBuilder shortPicture = mergedExample();
        QByteArray bmp = tinyBmp(3, 2, Qt::red);
        EptBuilder::patchI32(bmp, 34, 8);  // biSizeImage: one of the two rows
        // The last 8 bytes are cut off, so pixel data promised by the header is missing.
        shortPicture.lines[0][0].picture = bmp.left(bmp.size() - 8);
        QTest::newRow("picture rows missing") << shortPicture.build();
        EptBuilder hugePicture = mergedExample();
        QByteArray huge = tinyBmp(3, 2, Qt::red);
        EptBuilder::patchI32(huge, 18, 0x7FFFFFFF);  // width and height far beyond the file
        EptBuilder::patchI32(huge, 22, 0x7FFFFFFF);
        EptBuilder::patchI32(huge, 28, 32);  // 32 bits a pixel, biCompression 0
        EptBuilder::patchI32(huge, 34, 0);   // biSizeImage 0: the size comes from width × height
        hugePicture.lines[0][0].picture = huge;
        QTest::newRow("picture larger than the file") << hugePicture.build();
        for (int cut : {1, 58, 59, 70, int(at["0.0.text"]) + 6, int(at["trailer"]), int(good.size()) - 1})
            QTest::addRow("truncated to %d bytes", cut) << good.left(cut);
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        // Both kinds must refuse the file, each with its own user-facing message and a non-empty
        // detail.
        for (TReportFileKind kind : {TReportFileKind::Template, TReportFileKind::Page}) {
            try {
                read(bytes, kind);
                QFAIL("a damaged file was read");
            } catch (const TReportFileError &e) {
                QCOMPARE(e.userMessage(),
                         kind == TReportFileKind::Page ? QString("文件格式不对...") : QString("打开文件错误"));
                QVERIFY(!e.detail().isEmpty());
            }
        }
        // A control that fails to load keeps its page.
        QTemporaryDir dir;
        TReportControl control;
        addLine(control, {100}, {"kept"});
        // LoadFromFile throws the same TReportFileError, and the control keeps its one line
        // holding "kept".
        QVERIFY_THROWS_EXCEPTION(TReportFileError, control.LoadFromFile(writeFile(dir.filePath("bad.ept"), bytes)));
        QCOMPARE(control.Lines.size(), size_t(1));
        QCOMPARE(control.Lines[0]->Cell(0)->CellText, QString("kept"));
    }

    void everyTruncationIsRefused()
    {
        const QByteArray good = mergedExample().build();
        // The whole file reads to four lines, so any refusal below comes only from the cut.
        QCOMPARE(read(good).lines.size(), size_t(4));
        // Every prefix from 0 bytes up to one byte short must throw.
        for (int cut = 0; cut < good.size(); ++cut)
            QVERIFY_THROWS_EXCEPTION(TReportFileError, read(good.left(cut)));
    }

    void missingFile()
    {
        TReportControl control;
        // A file that cannot be opened throws ReportError.
        QVERIFY_THROWS_EXCEPTION(ReportError, control.LoadFromFile("/nonexistent/x.ept"));
    }
};

QTEST_MAIN(TestReportFile)
#include "test_report_file.moc"
