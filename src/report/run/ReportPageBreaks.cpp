#include "report/run/ReportPageBreaks.h"

#include <cstddef>

TPageBreaks BreakPages(const TPageGeometry &page, const TPageSections &sections, const std::vector<int64_t> &rowHeights,
                       int64_t blankRowHeight)
{
    const int n = int(rowHeights.size());
    TPageBreaks result;
    const TSectionHeights *s = &sections.first;  // of the page being built
    auto height = [&](int64_t rows, int64_t footer) {
        return page.topMargin + s->header + rows + footer + page.bottomMargin;
    };
    TPagePlan current;
    int64_t rows = 0;  // height of the rows on the page
    int r = 0;         // rows added
    bool blankRowsDone = false;
    while (true) {
        if (blankRowHeight > 0 && r == n && height(rows, s->finalFooter) < page.pageHeight) {
            // The blank row that overflows is not kept, but its height stays counted.
            while (true) {
                rows += blankRowHeight;
                if (height(rows, s->finalFooter) > page.pageHeight)
                    break;
                ++current.blankRows;
            }
            blankRowsDone = true;
        }
        if (height(rows, s->pageFooter) > page.pageHeight || r == n) {
            if (r < n) {
                // The last row made the page overflow: it starts the next page.
                if (current.rows > 0) {
                    --current.rows;
                    --r;
                }
            } else if (height(rows, s->finalFooter) > page.pageHeight && !blankRowsDone && current.rows > 0) {
                // The final footer does not fit under the rows: the last row
                // goes to the next page with it.
                --current.rows;
                --r;
            }
            current.last = r == n;
            if (current.rows + current.blankRows == 0) {
                result.complete = false;
                return result;
            }
            result.pages.push_back(current);
            if (current.last)
                return result;
            current = TPagePlan{r, 0, 0, false};
            rows = 0;
            s = &sections.later;
        }
        rows += rowHeights[std::size_t(r)];
        ++current.rows;
        ++r;
    }
}
