/*
 * Declares the delegate a StringGrid uses for its cells. A per-column editor setting, keyed by the
 * grid's 1-based column, decides which editor createEditor builds. Cells that carry a button
 * caption are painted and clicked as push buttons and reported through buttonClicked with 1-based
 * column and row.
 */
#pragma once
// The cell editors and cell buttons of a StringGrid.

#include "platform/StringGrid.h"

#include <QHash>
#include <QStyledItemDelegate>

class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridItemDelegate(StringGrid &grid);

    struct ColumnEditor {
        StringGrid::Editor kind = StringGrid::Editor::Plain;
        StringGrid::ListFiller filler;
    };
    void setColumnEditor(int col, ColumnEditor editor) { m_editors[col] = std::move(editor); }
    ColumnEditor columnEditor(int col) const { return m_editors.value(col); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void buttonClicked(int col, int row);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    // The button's rectangle inside a cell: as wide as the cell, 3 pixels lower.
    static QRect buttonRect(const QRect &cell) { return cell.adjusted(0, 0, 0, -3); }

    StringGrid &m_grid;
    // Columns never set here use the Plain editor.
    QHash<int, ColumnEditor> m_editors;
    // A persistent index, so the pressed cell stays tracked if rows move between press and
    // release.
    QPersistentModelIndex m_pressed;
};
