// The designer's table commands: the page control's operations behind its
// dialogs, each one undo step.
#include "report/designer/creport.h"

#include "platform/MessageBoxes.h"
#include "report/designer/Border.h"
#include "report/designer/CellFormatBar.h"
#include "report/designer/Color.h"
#include "report/designer/NewDialog.h"
#include "report/designer/diagonal.h"
#include "report/designer/uniVarFieldList.h"
#include "report/designer/vsplit.h"
#include "report/model/ReportError.h"
#include "report/preview/ReportControlWidget.h"
#include "report/preview/ReportPrinting.h"
#include "report/preview/margink.h"
#include "report/run/ReportRunTime.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>

namespace {
const QString kSelectCell = QStringLiteral("请选择单元格!!!");
}

void TCreportForm::tableEdit(const QString &name, const std::function<bool()> &edit) { m_page->Edit(name, edit); }

bool TCreportForm::needCell(const QString &message)
{
    if (currentCell())
        return true;
    ShowWarning(message, QStringLiteral("警告"), this);
    return false;
}

void TCreportForm::applyBarFont()
{
    const TLogFont font = m_format->ChosenFont();
    m_page->control().SetCellFont(font);
}

void TCreportForm::newTable()
{
    if (m_newTable->exec() != QDialog::Accepted)
        return;
    if (!m_page->control().Lines.empty()) {
        ShowWarning(QStringLiteral("关闭正在编辑的文件后，才能建立新表格。"), QStringLiteral("警告"), this);
        return;
    }
    const int rows = m_newTable->Rows(), columns = m_newTable->Columns();
    tableEdit(QStringLiteral("新建表格"), [this, rows, columns] { return m_page->control().NewTable(columns, rows); });
}

void TCreportForm::splitBlock()
{
    tableEdit(QStringLiteral("拆分单元格"), [this] {
        if (!m_page->control().SplitCell())
            return false;
        applyBarFont();
        return true;
    });
}

void TCreportForm::splitIntoPieces()
{
    if (!currentCell() || m_vsplit->exec() != QDialog::Accepted)
        return;
    const int pieces = m_vsplit->Pieces();
    tableEdit(QStringLiteral("纵向拆分单元格"), [this, pieces] { return m_page->control().VSplitCell(pieces); });
}

void TCreportForm::borders()
{
    if (!needCell(kSelectCell))
        return;
    m_border->ShowCell(*currentCell());
    if (m_border->exec() != QDialog::Accepted)
        return;
    const TBorderForm &f = *m_border;
    tableEdit(QStringLiteral("边框线"), [this, &f] {
        return m_page->control().SetBorders(f.LeftLine->isChecked(), f.TopLine->isChecked(), f.RightLine->isChecked(),
                                            f.BottomLine->isChecked(), f.LeftWidth->value(), f.TopWidth->value(),
                                            f.RightWidth->value(), f.BottomWidth->value());
    });
}

void TCreportForm::diagonals()
{
    if (!currentCell() || m_diagonal->exec() != QDialog::Accepted)
        return;
    const int bits = m_diagonal->Bits();
    tableEdit(QStringLiteral("斜线"), [this, bits] { return m_page->control().SetDiagonal(bits); });
}

void TCreportForm::font()
{
    if (!needCell(kSelectCell))
        return;
    const TLogFont &current = currentCell()->LogFont;
    QFont start(current.FaceName());
    start.setPointSize(std::max(current.PointSize(), 1));
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, this, QStringLiteral("字体"));
    if (!ok)
        return;
    const TLogFont font = MakeLogFont(chosen.family(), std::max(chosen.pointSize(), 1), chosen.bold(), chosen.italic(),
                                      chosen.underline(), chosen.strikeOut());
    tableEdit(QStringLiteral("字体"), [this, font] { return m_page->control().SetCellFont(font); });
}

void TCreportForm::colors()
{
    if (!needCell(kSelectCell) || m_color->exec() != QDialog::Accepted)
        return;
    const TColorRef text = m_color->TextColor(), back = m_color->BackColor();
    tableEdit(QStringLiteral("颜色"), [this, text, back] { return m_page->control().SetColors(text, back); });
}

void TCreportForm::insertReference(bool fields)
{
    if (!needCell(kSelectCell))
        return;
    m_picker->SetLists(ReportPickerLists());
    m_picker->Prepare(fields ? TPickerUse::Fields : TPickerUse::Variables);
    if (m_picker->exec() != QDialog::Accepted)
        return;
    const QString text = m_picker->Result();
    if (text.isEmpty() || !currentCellSelected())
        return;
    tableEdit(fields ? QStringLiteral("插入字段") : QStringLiteral("插入变量"), [this, text] {
        m_page->control().SetCellText(text);
        applyBarFont();
        return true;
    });
}

void TCreportForm::fontFromBar()
{
    if (currentCell())
        tableEdit(QStringLiteral("字体"), [this] { return m_page->control().SetCellFont(m_format->ChosenFont()); });
}

void TCreportForm::alignFromBar()
{
    const int horz = m_format->HorzAlign(), vert = m_format->VertAlign();
    tableEdit(QStringLiteral("对齐"), [this, horz, vert] { return m_page->control().SetAlign(horz, vert); });
}

void TCreportForm::formatFromBar(const QString &format)
{
    if (currentCell())
        tableEdit(QStringLiteral("数值格式"), [this, format] { return m_page->control().SetDisplayFormat(format); });
}

void TCreportForm::functionFromBar(const QString &function)
{
    if (!currentCellSelected())
        return;
    tableEdit(QStringLiteral("变量与函数"), [this, function] {
        m_page->control().SetCellText(QLatin1Char('`') + function);
        applyBarFont();
        return true;
    });
}

void TCreportForm::readOnly(bool on)
{
    tableEdit(QStringLiteral("单元格只读"), [this, on] { return m_page->control().SetReadOnly(on); });
}

void TCreportForm::qrCode(bool on)
{
    tableEdit(QStringLiteral("二维码"), [this, on] { return m_page->control().SetQrCode(on); });
}

void TCreportForm::setPicture()
{
    if (!currentCell()) {
        ShowInformation(QStringLiteral("请先选择单元格"), AppTexts::MessageTitle, this);
        return;
    }
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("填图片"), QString(),
        QStringLiteral(
            "Bitmaps (*.bmp *.jpg *.jpeg *.ico);;*.bmp (*.bmp);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.ico (*.ico)"));
    if (file.isEmpty())
        return;
    TReportCell *cell = currentCell();
    tableEdit(QStringLiteral("填图片"), [cell, file] { return TReportControl::SetPicture(cell, file); });
}

void TCreportForm::clearPicture()
{
    if (!currentCell()) {
        ShowInformation(QStringLiteral("请先选择单元格"), AppTexts::MessageTitle, this);
        return;
    }
    TReportCell *cell = currentCell();
    tableEdit(QStringLiteral("清图片"), [cell] {
        if (!cell->HasPicture)
            return false;
        TReportControl::ClearPicture(cell);
        return true;
    });
}

void TCreportForm::pageSettings()
{
    tableEdit(QStringLiteral("报表属性设置"), [this] { return m_margin->Edit(m_page->control()); });
}

void TCreportForm::print()
{
    m_page->EndEdit();
    QPrinter &printer = ReportPrinter();
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        PrintTemplate(printer, m_page->control());
    } catch (const ReportError &e) {
        ShowWarning(e.message(), QStringLiteral("警告"), this);
    }
}
