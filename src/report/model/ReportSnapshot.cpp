#include "report/model/ReportSnapshot.h"

#include <QHash>
#include <QUndoStack>

namespace {
void copyCell(const TReportCell &from, TReportCell &to)
{
    to.TextMargin = from.TextMargin;
    to.CellIndex = from.CellIndex;
    to.CellLeft = from.CellLeft;
    to.CellWidth = from.CellWidth;
    to.CellRect = from.CellRect;
    to.TextRect = from.TextRect;
    to.HeightFloor = from.HeightFloor;
    to.MinHeight = from.MinHeight;
    to.RequiredHeight = from.RequiredHeight;
    to.LeftLine = from.LeftLine;
    to.LeftLineWidth = from.LeftLineWidth;
    to.TopLine = from.TopLine;
    to.TopLineWidth = from.TopLineWidth;
    to.RightLine = from.RightLine;
    to.RightLineWidth = from.RightLineWidth;
    to.BottomLine = from.BottomLine;
    to.BottomLineWidth = from.BottomLineWidth;
    to.Diagonal = from.Diagonal;
    to.TextColor = from.TextColor;
    to.BackColor = from.BackColor;
    to.HorzAlign = from.HorzAlign;
    to.VertAlign = from.VertAlign;
    to.CellText = from.CellText;
    to.ReadOnly = from.ReadOnly;
    to.DisplayFormat = from.DisplayFormat;
    to.Picture = from.Picture;  // shared until either side changes it
    to.HasPicture = from.HasPicture;
    to.LogFont = from.LogFont;
    to.QrCode = from.QrCode;
}
}  // namespace

std::vector<std::unique_ptr<TReportLine>> CloneLines(const std::vector<TReportLine *> &lines)
{
    std::vector<std::unique_ptr<TReportLine>> copies;
    QHash<const TReportCell *, TReportCell *> copyOf;
    for (const TReportLine *line : lines) {
        auto copy = std::make_unique<TReportLine>();
        copy->Index = line->Index;
        copy->MinHeight = line->MinHeight;
        copy->DragHeight = line->DragHeight;
        copy->LineTop = line->LineTop;
        copy->LineRect = line->LineRect;
        for (const auto &cell : line->Cells) {
            TReportCell *c = copy->AppendCell();
            copyCell(*cell, *c);
            copyOf.insert(cell.get(), c);
        }
        copies.push_back(std::move(copy));
    }
    for (const TReportLine *line : lines) {
        for (const auto &cell : line->Cells) {
            TReportCell *c = copyOf.value(cell.get());
            c->OwnerCell = copyOf.value(cell->OwnerCell);
            for (const TReportCell *slave : cell->SlaveCells)
                if (TReportCell *s = copyOf.value(slave))
                    c->SlaveCells.push_back(s);
        }
    }
    return copies;
}

TReportSnapshot::TReportSnapshot(const TReportControl &control)
    : m_page(control), m_lines(CloneLines(control.LineList()))
{
    for (const TReportCell *selected : control.Selection) {
        for (size_t l = 0; l < control.Lines.size(); ++l)
            for (int c = 0; c < control.Lines[l]->CellCount(); ++c)
                if (control.Lines[l]->Cell(c) == selected)
                    m_selection.emplace_back(int(l), c);
    }
}

void TReportSnapshot::Restore(TReportControl &control) const
{
    std::vector<TReportLine *> lines;
    for (const auto &line : m_lines)
        lines.push_back(line.get());
    std::vector<std::unique_ptr<TReportLine>> copies = CloneLines(lines);
    control.ClearTable();
    static_cast<TReportPageSettings &>(control) = m_page;
    for (auto &line : copies)
        control.InsertLine(int(control.Lines.size()), std::move(line));
    control.UpdateLines();
    for (const auto &[l, c] : m_selection)
        control.SelectCell(control.Lines[size_t(l)]->Cell(c));
}

TReportEditCommand::TReportEditCommand(TReportControl &control, std::unique_ptr<TReportSnapshot> before,
                                       const QString &text, qint64 mergeKey, std::function<void()> restored)
    : QUndoCommand(text), m_control(control), m_before(std::move(before)),
      m_after(std::make_shared<TReportSnapshot>(control)), m_mergeKey(mergeKey), m_restored(std::move(restored))
{
}

void TReportEditCommand::undo()
{
    m_before->Restore(m_control);
    m_applied = false;
    if (m_restored)
        m_restored();
}

void TReportEditCommand::redo()
{
    if (m_applied)
        return;  // pushed after the change was made
    m_after->Restore(m_control);
    m_applied = true;
    if (m_restored)
        m_restored();
}

bool TReportEditCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const TReportEditCommand *>(other);
    if (!next || next->m_mergeKey != m_mergeKey || m_mergeKey < 0)
        return false;
    m_after = next->m_after;
    return true;
}

bool RunReportEdit(TReportControl &control, QUndoStack *stack, const QString &text, const std::function<bool()> &edit,
                   qint64 mergeKey, const std::function<void()> &restored)
{
    auto before = stack ? std::make_unique<TReportSnapshot>(control) : nullptr;
    if (!edit())
        return false;
    if (stack)
        stack->push(new TReportEditCommand(control, std::move(before), text, mergeKey, restored));
    return true;
}
