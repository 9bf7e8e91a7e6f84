#pragma once
// Word-wrapped cell text, measured and drawn by the same rules: breaks at
// carriage returns and line feeds, wraps after spaces and between Chinese
// characters (never inside a code or number such as "HT-HD-20261213"), and
// breaks a run that is wider than the line between characters.
// Every line is as high as the font's ascent plus descent.

#include "report/model/LogFont.h"

#include <QString>
#include <vector>

class QPainter;

struct TWrappedLine {
    int start = 0;
    int length = 0;
    qreal width = 0;
};

struct TWrappedText {
    QString text;  // line breaks turned into line separators
    std::vector<TWrappedLine> lines;
    int lineHeight = 0;
    int ascent = 0;
};

// Lays text out in lines no wider than width page units. A final line break
// ends the last line and opens none.
TWrappedText WrapText(const QString &text, const TLogFont &font, int width);

// The height a cell's text needs at the given width: its lines, or one line of
// "汉" when the text is empty, plus one more line when a text longer than one
// character ends with carriage return and line feed; 16 when that comes to 0.
int MeasureTextHeight(const QString &text, const TLogFont &font, int width);

// Draws the lines of text that fit wholly between top and bottom (the first
// always, clipped), each aligned in [left, right] by horzAlign (0 left,
// 1 centre, 2 right, anything else left), in the painter's pen colour.
void DrawWrappedText(QPainter &painter, const QString &text, const TLogFont &font, int left, int right, int top,
                     int bottom, int horzAlign);
