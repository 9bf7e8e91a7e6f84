#include "platform/GradientLabel.h"

#include <QPainter>

GradientLabel::GradientLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setMinimumHeight(24);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GradientLabel::setColors(const QColor &from, const QColor &to)
{
    m_from = from;
    m_to = to;
    update();
}

void GradientLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, m_from);
    g.setColorAt(1, m_to);
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(rect().adjusted(4, 0, -4, 0), int(alignment()), text());
}
