#include "report/designer/CellFormatBar.h"

#include "report/model/ReportCell.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Faces the templates use, offered also where they are not installed (they
// print with a substitute), then the faces of this system.
QStringList fontNames()
{
    QStringList names{QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体"), QStringLiteral("仿宋"),
                      QStringLiteral("Tahoma")};
    for (const QString &family : QFontDatabase::families())
        if (!names.contains(family))
            names << family;
    return names;
}
}  // namespace

TCellFormatBar::TCellFormatBar(QWidget *parent) : QToolBar(parent)
{
    fontbox = new QComboBox;
    fontbox->setObjectName(QStringLiteral("fontbox"));
    fontbox->addItems(fontNames());
    fontbox->setCurrentText(QStringLiteral("宋体"));
    fontbox->setMinimumContentsLength(10);
    addWidget(fontbox);
    fontsize = new QComboBox;
    fontsize->setObjectName(QStringLiteral("fontsize"));
    fontsize->setEditable(true);
    fontsize->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                        QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
                        QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")});
    fontsize->setCurrentText(QStringLiteral("9"));
    addWidget(fontsize);
    bold = toggle(QStringLiteral("B"), QStringLiteral("粗体"));
    italic = toggle(QStringLiteral("I"), QStringLiteral("斜体"));
    underline = toggle(QStringLiteral("U"), QStringLiteral("下划线"));
    QFont f = bold->font();
    f.setBold(true);
    bold->setFont(f);
    f = italic->font();
    f.setItalic(true);
    italic->setFont(f);
    f = underline->font();
    f.setUnderline(true);
    underline->setFont(f);
    addSeparator();
    left1 = toggle(QStringLiteral("左"), QStringLiteral("左对齐"));
    center1 = toggle(QStringLiteral("中"), QStringLiteral("水平居中"));
    right1 = toggle(QStringLiteral("右"), QStringLiteral("右对齐"));
    addSeparator();
    top1 = toggle(QStringLiteral("上"), QStringLiteral("顶端对齐"));
    medium1 = toggle(QStringLiteral("正"), QStringLiteral("垂直居中"));
    bottom1 = toggle(QStringLiteral("下"), QStringLiteral("底端对齐"));
    exclusive({left1, center1, right1});
    exclusive({top1, medium1, bottom1});
    addSeparator();
    addWidget(new QLabel(QStringLiteral("数值格式:")));
    CellDispFormt = new QComboBox;
    CellDispFormt->setObjectName(QStringLiteral("CellDispFormt"));
    CellDispFormt->setEditable(true);
    CellDispFormt->addItems({QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
                             QStringLiteral("0,.00"), QStringLiteral("0,.000"), QStringLiteral("0,.0000")});
    CellDispFormt->setCurrentIndex(-1);
    addWidget(CellDispFormt);
    addWidget(new QLabel(QStringLiteral(" 变量与函数:")));
    Lsum = new QComboBox;
    Lsum->setObjectName(QStringLiteral("Lsum"));
    Lsum->addItems({QStringLiteral("SumPage()"), QStringLiteral("SumAll()"), QStringLiteral("SumBefore()"),
                    QStringLiteral("SumThrough()"), QStringLiteral("PageNum"), QStringLiteral("PageNum/"),
                    QStringLiteral("PageNum-"), QStringLiteral("Date"), QStringLiteral("Time"),
                    QStringLiteral("DateTime")});
    Lsum->setCurrentIndex(-1);
    addWidget(Lsum);
    addSeparator();
    QAction *picture = addAction(QStringLiteral("填图片"), this, &TCellFormatBar::pictureRequested);
    picture->setObjectName(QStringLiteral("SpeedButton10"));
    QAction *clear = addAction(QStringLiteral("清图片"), this, &TCellFormatBar::clearPictureRequested);
    clear->setObjectName(QStringLiteral("SpeedButton16"));

    auto font = [this] {
        if (!m_showing)
            emit fontChosen();
    };
    connect(fontbox, &QComboBox::textActivated, this, font);
    connect(fontsize, &QComboBox::textActivated, this, font);
    // A size typed and left counts; a visit to the box that typed nothing does not.
    connect(fontsize->lineEdit(), &QLineEdit::editingFinished, this, [this, font] {
        if (fontsize->lineEdit()->isModified()) {
            fontsize->lineEdit()->setModified(false);
            font();
        }
    });
    for (QToolButton *b : {bold, italic, underline})
        connect(b, &QToolButton::clicked, this, font);
    for (QToolButton *b : {left1, center1, right1, top1, medium1, bottom1})
        connect(b, &QToolButton::clicked, this, [this] {
            if (!m_showing)
                emit alignChosen();
        });
    connect(CellDispFormt, &QComboBox::textActivated, this, &TCellFormatBar::formatChosen);
    connect(Lsum, &QComboBox::textActivated, this, &TCellFormatBar::functionChosen);
}

QToolButton *TCellFormatBar::toggle(const QString &text, const QString &tip)
{
    auto *button = new QToolButton;
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setAutoRaise(true);
    addWidget(button);
    return button;
}

// At most one toggle of a group is down; all may be up.
void TCellFormatBar::exclusive(const QList<QToolButton *> &group)
{
    for (QToolButton *button : group)
        connect(button, &QToolButton::toggled, this, [group, button](bool down) {
            if (down)
                for (QToolButton *other : group)
                    if (other != button)
                        other->setChecked(false);
        });
}

void TCellFormatBar::ShowCell(const TReportCell &cell)
{
    m_showing = true;
    const TLogFont &font = cell.LogFont;
    left1->setChecked(cell.HorzAlign == 0);
    center1->setChecked(cell.HorzAlign == 1);
    right1->setChecked(cell.HorzAlign == 2);
    if (cell.HorzAlign < 0 || cell.HorzAlign > 2)
        for (QToolButton *b : {left1, center1, right1})
            b->setChecked(false);
    top1->setChecked(cell.VertAlign == 0);
    medium1->setChecked(cell.VertAlign == 1);
    bottom1->setChecked(cell.VertAlign == 2);
    if (cell.VertAlign < 0 || cell.VertAlign > 2)
        for (QToolButton *b : {top1, medium1, bottom1})
            b->setChecked(false);
    bold->setChecked(font.lfWeight() == 700);
    italic->setChecked(font.lfItalic());
    underline->setChecked(font.lfUnderline());
    if (fontbox->findText(font.FaceName()) >= 0)
        fontbox->setCurrentText(font.FaceName());
    fontsize->setCurrentText(QString::number(font.PointSize()));
    CellDispFormt->setCurrentText(cell.DisplayFormat);
    m_showing = false;
}

TLogFont TCellFormatBar::ChosenFont() const
{
    bool ok = false;
    int size = fontsize->currentText().trimmed().toInt(&ok);
    if (!ok || size <= 0)
        size = 9;
    return MakeLogFont(fontbox->currentText(), size, bold->isChecked(), italic->isChecked(), underline->isChecked());
}

int TCellFormatBar::HorzAlign() const
{
    return right1->isChecked() ? 2 : center1->isChecked() ? 1 : left1->isChecked() ? 0 : 3;
}

int TCellFormatBar::VertAlign() const
{
    return bottom1->isChecked() ? 2 : medium1->isChecked() ? 1 : top1->isChecked() ? 0 : 3;
}
