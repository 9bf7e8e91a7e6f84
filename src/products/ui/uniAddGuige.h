#pragma once
// The product dialog: name, model, specification, code, unit, weight and the
// seven prices of one product. exec() returns Accepted when it saved.

#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmAddGuige : public QDialog {
    Q_OBJECT

public:
    // modelId 0: a new product in classId; otherwise the product to edit
    // (its class and order stay). className goes into the caption.
    TfrmAddGuige(QSqlDatabase db, int classId, const QString &className, int modelId = 0, QWidget *parent = nullptr);

    // Fields in the order of ProductField: name, model, spec, unit (the
    // combo's line edit), weight, factory price, list price, sale prices 1-5.
    QLineEdit *field(int productField) const;
    QLineEdit *edCode() const { return m_code; }
    QComboBox *edUnit() const { return m_unit; }
    QPushButton *okButton() const { return m_ok; }
    // The id of the saved product (0 until saved).
    int savedId() const { return m_id; }

private:
    void save();

    QSqlDatabase m_db;
    int m_classId;
    int m_id;
    int m_version = 0;  // of the product as loaded
    QLineEdit *m_name, *m_model, *m_spec, *m_code, *m_weight, *m_factory, *m_list;
    QLineEdit *m_sale[5];
    QComboBox *m_unit;
    QPushButton *m_ok;
};
