#pragma once
// Where pages break, as a function over heights (page units). A page holds
// the header, data rows and a footer between the top and bottom margins: the
// page footer under rows that go on, the final footer (with the totals) under
// the last rows.
//
// Rows are added one at a time. When the page footer no longer fits under
// them, the last row goes to the next page. When all rows fit but the final
// footer does not, the last row moves to a new page with the final footer.
// With blank rows, the last page is filled with blank rows up to the last one
// that still leaves room for the final footer. A page needs a row: a row
// that fits no page, or no rows at all, ends the run with the pages so far.
//
// The first page's sections may differ from the later pages' (lines that
// carry a total forward print from the second page on).

#include <cstdint>
#include <vector>

struct TPageGeometry {
    int64_t pageHeight = 0;
    int64_t topMargin = 0;
    int64_t bottomMargin = 0;
};

struct TSectionHeights {
    int64_t header = 0;
    int64_t pageFooter = 0;   // the footer lines without "`SumAll"
    int64_t finalFooter = 0;  // all footer lines
};

struct TPageSections {
    TSectionHeights first;  // the first page's
    TSectionHeights later;  // every later page's
};

struct TPagePlan {
    int firstRow = 0;   // index of the page's first data row
    int rows = 0;       // data rows on the page
    int blankRows = 0;  // blank rows after them
    bool last = false;  // the final footer, else the page footer
    bool operator==(const TPagePlan &) const = default;
};

struct TPageBreaks {
    std::vector<TPagePlan> pages;
    bool complete = true;  // false: a page had no row to hold; the pages before it stand
};

// rowHeights: one per record, in order. blankRowHeight: the height of a blank
// data row when the last page is filled with them, 0 (or less) for none.
TPageBreaks BreakPages(const TPageGeometry &page, const TPageSections &sections, const std::vector<int64_t> &rowHeights,
                       int64_t blankRowHeight = 0);
