#include "crm/ui/BookRecordDialog.h"

#include "crm/ui/NotesField.h"
#include "platform/CommandGuard.h"
#include "platform/DialogKeys.h"
#include "platform/MessageBoxes.h"
#include "platform/UnsavedChanges.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QColor kRequiredGround(255, 255, 172);

QString textOf(const QWidget *w)
{
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return line->text();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (auto *notes = qobject_cast<const QPlainTextEdit *>(w))
        return notes->toPlainText();
    return {};
}

void setTextOf(QWidget *w, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setEditText(text);
    else if (auto *notes = qobject_cast<QPlainTextEdit *>(w))
        notes->setPlainText(text);
}
}  // namespace

BookRecordDialog::BookRecordDialog(QSqlDatabase db, const RecordDesign &design, int classId, int memberId,
                                   QWidget *parent)
    : QDialog(parent), m_db(std::move(db)), m_design(design), m_classId(classId), m_id(memberId),
      m_pages(new QTabWidget)
{
    setWindowTitle(design.caption);
    for (const RecordPage &page : design.pages) {
        auto *sheet = new QWidget;
        auto *grid = new QGridLayout(sheet);
        grid->setHorizontalSpacing(8);
        // Two label-and-field pairs a line; the name and the notes take a line of their own.
        int row = 0, pair = 0;
        for (const RecordField &f : page.fields) {
            QWidget *w = makeField(f);
            auto *label = new QLabel(f.label);
            label->setBuddy(w);
            const bool wide = f.wide || f.kind == RecordFieldKind::Required || f.kind == RecordFieldKind::Notes;
            if (wide && pair == 1) {
                ++row;
                pair = 0;
            }
            if (f.kind == RecordFieldKind::Notes) {
                grid->addWidget(label, row++, 0, 1, 4);
                grid->addWidget(w, row++, 0, 1, 4);
                grid->setRowStretch(row - 1, 1);
                continue;
            }
            grid->addWidget(label, row, pair * 2);
            grid->addWidget(w, row, pair * 2 + 1, 1, wide ? 3 : 1);
            if (wide || pair == 1) {
                ++row;
                pair = 0;
            } else {
                pair = 1;
            }
        }
        if (pair == 1)
            ++row;
        grid->setRowStretch(row, 1);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        m_pages->addTab(sheet, page.caption);
    }

    auto *buttons = new QDialogButtonBox;
    m_save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    QPushButton *quit = buttons->addButton(QStringLiteral("退出"), QDialogButtonBox::RejectRole);
    connect(m_save, &QPushButton::clicked, this, Guarded(this, [this] {
                if (store())
                    accept();
            }));
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buttons);
    resize(600, 420);
    EnterWalksFields(this);

    if (m_id != 0)
        load();
    m_unsaved = new UnsavedChanges(this, {m_pages});
}

QWidget *BookRecordDialog::makeField(const RecordField &f)
{
    QWidget *w = nullptr;
    switch (f.kind) {
    case RecordFieldKind::Text:
    case RecordFieldKind::Required: {
        auto *line = new QLineEdit;
        if (f.kind == RecordFieldKind::Required) {
            QPalette p = line->palette();
            p.setColor(QPalette::Base, kRequiredGround);
            line->setPalette(p);
        }
        w = line;
        break;
    }
    case RecordFieldKind::List:
    case RecordFieldKind::GroupList: {
        auto *combo = new QComboBox;
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(f.kind == RecordFieldKind::List ? f.items : BookGroups(m_db, *m_design.book));
        combo->setEditText(QString());
        w = combo;
        break;
    }
    case RecordFieldKind::Notes: {
        auto *notes = new QPlainTextEdit;
        notes->setTabChangesFocus(!m_design.notesTakeTab);
        MakeNotesField(notes);
        w = notes;
        break;
    }
    }
    w->setObjectName(f.column);
    return w;
}

QWidget *BookRecordDialog::field(const QString &column) const { return findChild<QWidget *>(column); }

void BookRecordDialog::load()
{
    const BookRecord record = LoadBookMember(m_db, *m_design.book, m_id, &m_version);
    for (const QString &column : m_design.book->fields)
        if (QWidget *w = field(column))
            setTextOf(w, record.value(column));
}

void BookRecordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_pages->setCurrentIndex(0);
    if (QWidget *name = field(QStringLiteral("fname")))
        name->setFocus();
}

void BookRecordDialog::reject()
{
    bool saved = false, leave = false;
    if (!RunGuarded(this, [&] { leave = m_unsaved->confirmLeave([&] { return saved = store(); }); }) || !leave)
        return;
    if (saved)
        accept();
    else
        QDialog::reject();
}

bool BookRecordDialog::store()
{
    BookRecord record;
    for (const QString &column : m_design.book->fields)
        if (QWidget *w = field(column))
            record.insert(column, textOf(w));
    int id = m_id;
    const CheckResult r = SaveBookMember(m_db, *m_design.book, &id, m_classId, record, m_version);
    if (!r.ok()) {
        ShowError(r.message, AppTexts::MessageTitle, this);
        if (r.field < 0)
            return false;  // saved elsewhere: the edits stay as typed
        QWidget *refused = field(m_design.book->fields.value(r.field, QStringLiteral("fname")));
        for (int page = 0; page < m_pages->count(); ++page)
            if (m_pages->widget(page)->isAncestorOf(refused))
                m_pages->setCurrentIndex(page);
        refused->setFocus();
        return false;
    }
    if (m_id != 0)
        ++m_version;
    m_id = id;
    m_unsaved->markClean();
    return true;
}
