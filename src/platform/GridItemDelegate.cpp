/*
 * Supplies the editors and push buttons of a StringGrid's cells. Model indexes count from 0 while
 * the grid's columns and rows count from 1, so each method adds 1 before asking the grid or the
 * per-column editor table. createEditor picks a drop-down, a numeric line edit or the default
 * editor by the column's setting, and setEditorData and setModelData move text between the model's
 * edit role and those editors. Cell buttons are painted by paint and driven by editorEvent, which
 * share the pressed index to show the sunken state and to emit buttonClicked.
 */
#include "platform/GridItemDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {
// Watches the lists of a drop-down editor: after the list has taken its
// Enter, the editor's text is committed and the edit ends as on Enter.
class EnterInList : public QObject {
public:
    // Parented to the combo box, so it is deleted together with the editor.
    EnterInList(GridItemDelegate *delegate, QComboBox *box) : QObject(box), m_delegate(delegate), m_box(box) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                QTimer::singleShot(0, m_box, [this] {
                    if (!m_box->isVisible())
                        return;  // the Enter went on to the editor, which ended the edit itself
                    emit m_delegate->commitData(m_box);
                    emit m_delegate->closeEditor(m_box, QAbstractItemDelegate::SubmitModelCache);
                });
        }
        // Never consumes the key, so the list still gets its Enter.
        return false;
    }

private:
    GridItemDelegate *m_delegate;
    QComboBox *m_box;
};
}  // namespace

GridItemDelegate::GridItemDelegate(StringGrid &grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

QWidget *GridItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const int col = index.column() + 1, row = index.row() + 1;
    // A column without a setting reads as a default ColumnEditor, which is Plain.
    const ColumnEditor editor = m_editors.value(col);
    switch (editor.kind) {
    case StringGrid::Editor::DropDown: {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setFrame(false);
        box->addItems(m_grid.dropDownItems(col, row));
        // Typing completes from the list, matching anywhere in an item.
        box->completer()->setCompletionMode(QCompleter::PopupCompletion);
        box->completer()->setFilterMode(Qt::MatchContains);
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        // Unless editing began by typing a key, the list opens on its own once the editor is
        // shown; an empty list stays closed.
        if (m_grid.m_lastTrigger != QAbstractItemView::AnyKeyPressed && box->count() > 0)
            QTimer::singleShot(0, box, &QComboBox::showPopup);  // the list drops down by itself
        // The Enter that takes an item from the list or the suggestions also
        // ends the edit and walks on, as Enter in the cell does.
        auto *enter = new EnterInList(const_cast<GridItemDelegate *>(this), box);
        box->view()->installEventFilter(enter);
        box->completer()->popup()->installEventFilter(enter);
        return box;
    }
    case StringGrid::Editor::Number:
    case StringGrid::Editor::Percent: {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        // Every part is optional, so partial input such as "-" or "." can be typed; "-12.5" passes
        // both patterns and "12.5%" only the Percent one.
        const QString pattern = editor.kind == StringGrid::Editor::Number ? QStringLiteral("-?\\d*\\.?\\d*")
                                                                          : QStringLiteral("-?\\d*\\.?\\d*%?");
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
        return line;
    }
    case StringGrid::Editor::Plain:
        break;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setEditText(text);
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void GridItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QString text;
    // A combo box yields its edit text, which may be text that is not in the list, since typed
    // items are never inserted.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        text = box->currentText();
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        text = line->text();
    else
        return QStyledItemDelegate::setModelData(editor, model, index);
    // Also an unchanged text goes through the validator: retyping the same
    // price is a price change too.
    model->setData(index, text, Qt::EditRole);
}

void GridItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString caption = m_grid.cells().button(index.column() + 1, index.row() + 1);
    if (caption.isEmpty())
        return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = caption;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    // m_pressed holds this index while the left button is held down inside this cell's button.
    if (m_pressed == index)
        button.state |= QStyle::State_Sunken;
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

bool GridItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    // Only cells with a button caption handle mouse presses and releases here; every other event
    // goes straight to the base class.
    if ((press || release) && !m_grid.cells().button(index.column() + 1, index.row() + 1).isEmpty()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool inside =
            mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint());
        // A press elsewhere in the cell or with another button leaves m_pressed as it was; any
        // release clears it, and a click counts only when press and release both fall inside the
        // same cell's button.
        if (press && inside) {
            m_pressed = index;
        } else if (release) {
            const bool clicked = inside && m_pressed == index;
            m_pressed = QPersistentModelIndex();
            if (clicked)
                emit buttonClicked(index.column() + 1, index.row() + 1);
        }
        // Repaints the cell so the button shows sunken or raised again.
        m_grid.viewport()->update(option.rect);
    }
    // The base delegate still gets the event, so its default handling runs for button cells too.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
