// FillReport: the header and footers filled once (in their variants for the
// first, middle and last pages), each record's row filled
// once to learn its height, the page breaks decided over the heights
// (ReportPageBreaks.h), then the rows filled again page by page, their values
// added to the page sums and totals, and each page written the moment it is
// complete. Only the page being built is in memory, with one height a record.
#include "report/run/ReportRunTime.h"

#include "platform/NumberFormat.h"
#include "report/model/ReportControl.h"
#include "report/model/ReportError.h"
#include "report/run/ReportPageBreaks.h"

#include <functional>

namespace {
using Lines = std::vector<std::unique_ptr<TReportLine>>;

// The sum lines that print on some pages only.
enum LineRole { BeforeLine = 1, ThroughLine = 2, AllLine = 4 };

int lineRoles(const TReportLine &line)
{
    int roles = 0;
    for (const auto &cell : line.Cells) {
        const std::optional<TSumFunction> function = SumFunctionOf(cell->CellText);
        if (function == TSumFunction::Before)
            roles |= BeforeLine;
        else if (function == TSumFunction::Through)
            roles |= ThroughLine;
        else if (AsciiUpper(cell->CellText.left(7)) == QLatin1String("`SUMALL"))
            roles |= AllLine;  // with or without its parenthesis
    }
    return roles;
}

// A footer line with "`SumBefore" prints on the pages after the first, one
// with "`SumThrough" on the pages before the last, one with "`SumAll" on the
// last page only.
bool footerPrints(int roles, bool first, bool last)
{
    return !((roles & BeforeLine) && first) && !((roles & ThroughLine) && last) && !((roles & AllLine) && !last);
}

std::vector<TReportLine *> pointers(const Lines &lines)
{
    std::vector<TReportLine *> list;
    for (const auto &line : lines)
        list.push_back(line.get());
    return list;
}

// Cuts the text of a plain cell taller than room to its longest start that
// fits with "…" after it, keeping at least one line; a cell that fits, and
// merged cells, stay as they are. Returns whether it cut.
bool fitCell(TReportCell &cell, int64_t room)
{
    if (cell.MinHeight <= room || cell.IsMaster() || cell.IsSlave() || cell.PageFormula)
        return false;
    const QString text = cell.CellText, ellipsis = QStringLiteral("…");
    cell.SetCellText(ellipsis);
    room = std::max<int64_t>(room, cell.MinHeight);
    cell.SetCellText(text);
    if (cell.MinHeight <= room)
        return false;
    int fits = 0, tooLong = int(text.size());  // a start of "fits" characters fits
    while (tooLong - fits > 1) {
        const int middle = fits + (tooLong - fits) / 2;
        cell.SetCellText(text.left(middle) + ellipsis);
        (cell.MinHeight <= room ? fits : tooLong) = middle;
    }
    if (fits > 0 && text.at(fits - 1).isHighSurrogate())
        --fits;
    cell.SetCellText(text.left(fits) + ellipsis);
    return true;
}

// Cuts the line's cells to room (see fitCell); returns whether it cut any.
bool fitLine(TReportLine &line, int64_t room)
{
    bool cut = false;
    for (const auto &cell : line.Cells)
        cut = fitCell(*cell, room) || cut;
    if (cut)
        line.UpdateLineHeight();
    return cut;
}

// The height of a finished section, its blocks laid out.
int64_t sectionHeight(const Lines &lines)
{
    LayoutLines(pointers(lines), 0);
    int64_t height = 0;
    for (const auto &line : lines)
        height += line->LineHeight();
    return height;
}
}  // namespace

class TReportRunTime::Pagination {
public:
    Pagination(TReportRunTime &run, bool write, int pageTotal) : m_run(run), m_write(write), m_total(pageTotal) {}
    int run();

private:
    struct Section {
        Lines lines;
        int64_t height = 0;
    };

    std::unique_ptr<TReportLine> fillLine(const TReportLine &source, TReportDataset *detail, bool blank);
    Section fillSection(const std::vector<TReportLine *> &lines, size_t begin, size_t end,
                        const std::function<bool(int roles)> &prints, TReportDataset *detail, bool fit = true);
    std::unique_ptr<TReportLine> dataRow(bool blank);
    bool addValues();
    void writePage(const Lines &header, const Lines &footer);
    Section &header(bool first) { return m_headers[first ? 0 : 1]; }
    Section &footer(bool first, bool last) { return m_footers[first ? 0 : 1][last ? 1 : 0]; }

    TReportRunTime &m_run;
    const bool m_write;
    const int m_total;
    const TReportLine *m_dataLine = nullptr;
    TReportDataset *m_detail = nullptr;
    // Each page's lines are filled on their own, so that a merge never joins
    // a cell to the copy of a line the page leaves out: the first page's
    // header and the later pages', and the footer by page (first or later)
    // and by what follows (more rows or none).
    Section m_headers[2];
    Section m_footers[2][2];
    Lines m_rows;
    int m_page = 1;
    int64_t m_rowRoom = 0;  // the height a data row may take; 0: no limit
};

std::unique_ptr<TReportLine> TReportRunTime::Pagination::fillLine(const TReportLine &source, TReportDataset *detail,
                                                                  bool blank)
{
    auto line = std::make_unique<TReportLine>();
    line->MinHeight = source.MinHeight;
    line->DragHeight = source.DragHeight;
    for (const auto &cell : source.Cells)
        m_run.FillCell(*cell, *line->AppendCell(), detail, blank);
    return line;
}

// Filled copies of the lines begin … end − 1 that print; a line left out is
// never filled, so a slave below it stands for its block.
TReportRunTime::Pagination::Section
TReportRunTime::Pagination::fillSection(const std::vector<TReportLine *> &lines, size_t begin, size_t end,
                                        const std::function<bool(int roles)> &prints, TReportDataset *detail, bool fit)
{
    Section section;
    m_run.m_mergeMap.clear();
    // No line of a header or footer takes more than a quarter of the page,
    // so that rows still find room under a huge value.
    const TReportPageSettings &p = m_run.m_page;
    const int64_t room = (int64_t(p.PageHeight) - p.TopMarginPx - p.BottomMarginPx) / 4;
    for (size_t i = begin; i < end; ++i) {
        if (!prints(lineRoles(*lines[i])))
            continue;
        section.lines.push_back(fillLine(*lines[i], detail, false));
        if (fit && room > 0 && fitLine(*section.lines.back(), room))
            m_run.Message(ReportTexts::TextCut);
    }
    m_run.m_mergeMap.clear();
    section.height = sectionHeight(section.lines);
    return section;
}

// A data row stands alone: merges never reach into it or out of it.
std::unique_ptr<TReportLine> TReportRunTime::Pagination::dataRow(bool blank)
{
    m_run.m_mergeMap.clear();
    auto row = fillLine(*m_dataLine, m_detail, blank);
    m_run.m_mergeMap.clear();
    row->UpdateLineHeight();
    // A row taller than a page holds is cut to fit.
    if (m_rowRoom > 0 && row->LineHeight() > m_rowRoom && fitLine(*row, m_rowRoom))
        m_run.Message(ReportTexts::TextCut);
    return row;
}

// Adds the current record's values of the data line's "#" cells to the page
// sums and the totals.
bool TReportRunTime::Pagination::addValues()
{
    try {
        for (int i = 0; i < m_dataLine->CellCount(); ++i) {
            const TReportCell &cell = *m_dataLine->Cell(i);
            if (!cell.CellText.startsWith(QLatin1Char('#')) || i >= int(m_run.m_totals.size()))
                continue;
            const int field = m_run.fieldSource(cell, m_detail).field;
            if (m_detail->Value(field).isNull())
                continue;
            bool ok = false;
            const double value = ParseNumber(m_detail->DisplayText(field).remove(QLatin1Char(',')), &ok);
            if (!ok)
                continue;
            m_run.m_pageSums[size_t(i)] += value;
            m_run.m_totals[size_t(i)] += value;
        }
    } catch (const ReportError &) {
        m_run.Message(ReportTexts::SumError);
        return false;
    }
    return true;
}

void TReportRunTime::Pagination::writePage(const Lines &header, const Lines &footer)
{
    std::vector<TReportLine *> page = pointers(header);
    for (const auto &row : m_rows)
        page.push_back(row.get());
    m_run.m_page.FooterStart = int32_t(page.size());
    for (const auto &line : footer)
        page.push_back(line.get());
    LayoutLines(page, m_run.m_page.TopMarginPx);
    if (m_write)
        m_run.writePageFile(m_page, m_total, page);
    m_run.m_pageSums.fill(0);
    m_run.m_totalsBefore = m_run.m_totals;
    ++m_page;
    m_rows.clear();
}

int TReportRunTime::Pagination::run()
{
    TReportRunTime &rt = m_run;
    rt.m_pageSums.fill(0);
    rt.m_totals.fill(0);
    rt.m_totalsBefore.fill(0);
    rt.m_firstSumAllLine = -1;
    const std::vector<TReportLine *> lines = rt.TemplateLines();

    // The data line: the first line with a "#" cell.
    size_t dataIndex = lines.size();
    const TReportCell *dataCell = nullptr;
    for (size_t i = 0; i < lines.size() && !dataCell; ++i) {
        for (const auto &cell : lines[i]->Cells) {
            if (cell->CellText.startsWith(QLatin1Char('#'))) {
                dataCell = cell.get();
                dataIndex = i;
                break;
            }
        }
    }
    // Without a data line the page is all lines, however tall: nothing is cut.
    for (bool first : {true, false})
        header(first) = fillSection(
            lines, 0, dataIndex, [first](int roles) { return !(first && (roles & BeforeLine)); }, nullptr,
            dataCell != nullptr);

    if (!dataCell) {
        // A single page of all lines, however tall.
        m_rows = std::move(header(false).lines);
        const std::vector<TReportLine *> page = pointers(m_rows);
        rt.m_page.FooterStart = int32_t(page.size());
        LayoutLines(page, rt.m_page.TopMarginPx);
        if (m_write)
            rt.writePageFile(1, m_total, page);
        return m_write ? 0 : 1;
    }
    m_dataLine = lines[dataIndex];
    const QString name = ParseFieldReference(dataCell->CellText).dataset;
    m_detail = rt.findDataset(name);
    if (!m_detail)
        throw ReportError(QStringLiteral("没有名为 %1 的数据集（单元格“%2”）").arg(name, dataCell->CellText));

    const int records = m_detail->RecordCount();
    m_detail->First();
    for (size_t i = dataIndex + 1; i < lines.size() && rt.m_firstSumAllLine < 0; ++i)
        if (lineRoles(*lines[i]) & AllLine)
            rt.m_firstSumAllLine = int(i);
    for (bool first : {true, false})
        for (bool last : {false, true})
            footer(first, last) = fillSection(
                lines, dataIndex + 1, lines.size(),
                [first, last](int roles) { return footerPrints(roles, first, last); }, m_detail);

    const TReportPageSettings &p = rt.m_page;
    auto heights = [this](bool first) {
        return TSectionHeights{header(first).height, footer(first, false).height, footer(first, true).height};
    };
    int64_t sections = 0;
    for (bool first : {true, false})
        for (bool last : {false, true})
            sections = std::max(sections, header(first).height + footer(first, last).height);
    m_rowRoom = std::max<int64_t>(0, int64_t(p.PageHeight) - p.TopMarginPx - p.BottomMarginPx - sections);
    std::vector<int64_t> rowHeights;
    rowHeights.reserve(size_t(std::max(records, 0)));
    for (int i = 0; i < records; ++i) {
        rowHeights.push_back(dataRow(false)->LineHeight());
        m_detail->Next();
    }
    const int64_t blankRow = rt.AddSpace ? dataRow(true)->LineHeight() : 0;
    const TPageBreaks breaks = BreakPages({p.PageHeight, p.TopMarginPx, p.BottomMarginPx},
                                          {heights(true), heights(false)}, rowHeights, blankRow);

    m_detail->First();
    bool summed = true;  // an error while adding a row's values ends the run
    for (size_t n = 0; n < breaks.pages.size() && m_write; ++n) {
        const TPagePlan &plan = breaks.pages[n];
        for (int i = 0; i < plan.rows && summed; ++i) {
            m_rows.push_back(dataRow(false));
            summed = addValues();
            m_detail->Next();
        }
        if (!summed)
            break;
        for (int i = 0; i < plan.blankRows; ++i)
            m_rows.push_back(dataRow(true));
        writePage(header(n == 0).lines, footer(n == 0, plan.last).lines);
    }
    if (!breaks.complete)
        rt.Message(ReportTexts::TableNotComplete);
    if (!m_write)
        m_page += int(breaks.pages.size());
    rt.m_mergeMap.clear();
    return m_write ? int(dataIndex) : m_page - 1;
}

int TReportRunTime::FillReport(bool write, int pageTotal)
{
    m_shownMessages.clear();
    m_fieldSources.clear();
    m_inRun = true;
    int result = 0;
    try {
        Pagination pagination(*this, write, pageTotal);
        result = pagination.run();
    } catch (...) {
        m_inRun = false;
        m_fieldSources.clear();
        throw;
    }
    m_inRun = false;
    m_fieldSources.clear();
    if (!write)
        m_pageCount = result;
    else
        m_dataLineIndex = result;
    return result;
}

int TReportRunTime::MakePages()
{
    m_silent = true;  // the writing run repeats every message of the counting run
    int pages = 0;
    try {
        pages = FillReport(false, 0);
    } catch (...) {
        m_silent = false;
        throw;
    }
    m_silent = false;
    FillReport(true, pages);
    m_pageCount = pages;
    return pages;
}
