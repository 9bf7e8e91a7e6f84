#pragma once
#include <QLabel>

// A caption bar: text over a horizontal colour gradient, for window titles
// and list titles.
class GradientLabel : public QLabel {
    Q_OBJECT
public:
    explicit GradientLabel(const QString &text = {}, QWidget *parent = nullptr);
    void setColors(const QColor &from, const QColor &to);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_from{0x2b, 0x57, 0x97};
    QColor m_to{0xa8, 0xc4, 0xe8};
};
