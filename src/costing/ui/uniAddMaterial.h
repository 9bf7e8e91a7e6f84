#pragma once
// The material dialog: short name, price, unit, English name, density, full
// name, description, kind and the class. exec() returns Accepted when it saved.

#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class TfrmAddMaterial : public QDialog {
    Q_OBJECT

public:
    // materialId 0: a new material; classId is the class preselected.
    TfrmAddMaterial(QSqlDatabase db, int classId, int materialId = 0, QWidget *parent = nullptr);

    QLineEdit *edModel() const { return m_name; }
    QLineEdit *edPrice() const { return m_price; }
    QComboBox *edUnit() const { return m_unit; }
    QLineEdit *edEngName() const { return m_english; }
    QLineEdit *edMidu() const { return m_density; }
    QLineEdit *edAllName() const { return m_fullName; }
    QPlainTextEdit *edMemo() const { return m_memo; }
    // What the material is made of, for quotas worked out from a construction.
    QComboBox *edKind() const { return m_kind; }
    QTreeWidget *classTree() const { return m_classes; }
    QPushButton *okButton() const { return m_ok; }

private:
    void save();

    QSqlDatabase m_db;
    int m_id;
    int m_version = 0;  // of the material as loaded
    QLineEdit *m_name, *m_price, *m_english, *m_density, *m_fullName;
    QComboBox *m_unit, *m_kind;
    QPlainTextEdit *m_memo;
    QTreeWidget *m_classes;
    QPushButton *m_ok;
};
