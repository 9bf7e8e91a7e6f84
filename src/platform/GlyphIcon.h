#pragma once
#include <QColor>
#include <QIcon>

// A command icon drawn in code: one character on a rounded tile of colour,
// the same on every desktop whatever icon theme it has.
QIcon GlyphIcon(const QString &glyph, const QColor &tile);
