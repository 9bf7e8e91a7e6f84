#include "platform/WindowParts.h"

#include "platform/Clock.h"
#include "platform/CommandGuard.h"
#include "platform/ExportGridToExcel.h"
#include "platform/GlyphIcon.h"
#include "platform/StringGrid.h"

#include <QToolButton>

QToolButton *IconButton(const QString &glyph, const QColor &tile, const QString &hint)
{
    auto *b = new QToolButton;
    b->setIcon(GlyphIcon(glyph, tile));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

QToolButton *TextButton(const QString &caption, const QString &glyph, const QColor &tile, const QString &hint)
{
    QToolButton *b = IconButton(glyph, tile, hint.isEmpty() ? caption : hint);
    b->setText(caption);
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

void ExportList(StringGrid *grid, QAbstractButton *button, const QString &sheetName, QWidget *owner,
                const QString &fileName)
{
    const DisabledWhile busy{grid, button};
    const QString offered =
        fileName.isEmpty() ? sheetName.trimmed() + QLatin1Char('-') + Today().toString(Qt::ISODate) : fileName;
    ExportGridToExcel(*grid, TSAVEGRID{QString(), sheetName, offered}, owner);
}
