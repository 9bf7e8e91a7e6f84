#pragma once
// The footer row of a StringGrid: drawn below the scrolling rows, lined up
// with the columns and scrolled sideways with them.

#include <QWidget>

class StringGrid;

class GridFooter : public QWidget {
public:
    explicit GridFooter(StringGrid &grid);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StringGrid &m_grid;
};
