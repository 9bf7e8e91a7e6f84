#pragma once
// The text a PDF reader extracts from the pages Qt's PDF writer makes. The
// writer maps each glyph back to a character through the font's character
// map, taking the lowest character that shows the glyph: in Chinese fonts that
// is often a radical (⾦ U+2FA6 for 金, ⻚ for 页), so a search for "金额" in
// the file finds nothing. The mapping is mended after the file is written.
//
// (Glyphs that only shaping reaches — digits after Latin letters in the CJK
// faces, ligatures — have no character at all; the report fonts therefore
// draw simple scripts unshaped, see FontOfLogFont.)

#include <QByteArray>
#include <QString>
#include <functional>

// Every ToUnicode map of the PDF file at path names the unified ideograph
// where it named a radical or stroke. The mended maps are appended to the
// file as an update of it, only when something changed. Throws ReportError when the file cannot be read or
// written.
void MendPdfTextLayer(const QString &path);

// The ideograph a radical or stroke stands for in a PDF's text: the one
// whose glyph it shares in the report's Chinese faces, else Unicode's
// equivalent. Any other character unchanged.
char32_t IdeographOfRadical(char32_t c);

// The same on one ToUnicode map (a CMap program) with the given mapping of
// characters: the mended map, or an empty array when nothing changes.
QByteArray MendToUnicodeMap(const QByteArray &cmap, const std::function<char32_t(char32_t)> &ideographOf);
