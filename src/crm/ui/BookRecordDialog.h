#pragma once
// The member dialog of the customer and contact books: pages of labelled text
// fields, each named after its column, and the buttons "保存" and "退出". The
// book's dialog describes its pages; the behaviour is this one:
//  - shown on the first page with the focus on the name; in edit mode every
//    field holds the stored text;
//  - Enter moves to the next field; in the notes Enter does nothing and
//    Ctrl+Enter starts a new line;
//  - "保存" refuses a blank name (error box, first page, focus on the name),
//    otherwise stores every field without surrounding blanks and closes
//    (exec() returns Accepted); "退出" (and Esc, and the title bar's close)
//    closes without saving, after asking whether to save edits made.

#include "crm/ClassBook.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>

class QPushButton;
class QTabWidget;
class UnsavedChanges;

enum class RecordFieldKind {
    Text,       // a line of text
    Required,   // a line of text on a light yellow ground (the name)
    List,       // a drop-down of fixed items that takes any typed text
    GroupList,  // a drop-down of the groups used so far, any text
    Notes,      // several lines, filling its page
};

struct RecordField {
    RecordField(QString label, QString column, RecordFieldKind kind = RecordFieldKind::Text, QStringList items = {},
                bool wide = false)
        : label(std::move(label)), column(std::move(column)), kind(kind), items(std::move(items)), wide(wide)
    {
    }
    QString label;
    QString column;
    RecordFieldKind kind = RecordFieldKind::Text;
    QStringList items;  // for List
    bool wide = false;  // a line of its own
};

struct RecordPage {
    QString caption;
    QList<RecordField> fields;
};

struct RecordDesign {
    const ClassBook *book;
    QString caption;
    QList<RecordPage> pages;
    bool notesTakeTab = false;  // Tab is typed into the notes instead of moving on
};

class BookRecordDialog : public QDialog {
    Q_OBJECT

public:
    QTabWidget *pages() const { return m_pages; }
    QPushButton *saveButton() const { return m_save; }
    // The field of a column (a QLineEdit, QComboBox or QPlainTextEdit).
    QWidget *field(const QString &column) const;
    // The stored member's id (0 until a new one is saved).
    int memberId() const { return m_id; }

protected:
    // classId: the class a new member goes into; memberId 0 for a new member.
    BookRecordDialog(QSqlDatabase db, const RecordDesign &design, int classId, int memberId, QWidget *parent);
    void showEvent(QShowEvent *event) override;

public:
    void reject() override;

private:
    QWidget *makeField(const RecordField &f);
    void load();
    // Stores the fields; false (with the message shown) when refused.
    bool store();

    QSqlDatabase m_db;
    RecordDesign m_design;
    int m_classId;
    int m_id;
    int m_version = 0;  // of the stored member as loaded or saved
    QTabWidget *m_pages;
    QPushButton *m_save;
    UnsavedChanges *m_unsaved;
};
