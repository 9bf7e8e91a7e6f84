#include "platform/GlyphIcon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon GlyphIcon(const QString &glyph, const QColor &tile)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, size);
        g.setColorAt(0, tile.lighter(125));
        g.setColorAt(1, tile);
        p.setBrush(g);
        p.setPen(tile.darker(130));
        const qreal radius = size / 5.0;
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), radius, radius);
        QFont f;
        f.setPixelSize(int(size * 0.62));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
        icon.addPixmap(pixmap);
    }
    return icon;
}
