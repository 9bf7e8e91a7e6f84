#pragma once
// The navigation bar at the left of the main window: panels of command
// buttons under caption bars, one panel open at a time.

#include <QWidget>
#include <functional>

class QAbstractButton;
class QToolBox;

class NavigationBar : public QWidget {
    Q_OBJECT

public:
    explicit NavigationBar(QWidget *parent = nullptr);

    // Adds a panel and returns its index.
    int addPanel(const QString &caption);
    // Adds a button to a panel; a click runs command.
    QAbstractButton *addButton(int panel, const QString &caption, const QIcon &icon, std::function<void()> command);

    int panelCount() const;
    int currentPanel() const;
    void setCurrentPanel(int panel);
    QString panelCaption(int panel) const;
    // The buttons of a panel, top to bottom.
    QList<QAbstractButton *> buttons(int panel) const;

private:
    QToolBox *m_box;
};
