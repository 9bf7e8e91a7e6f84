#pragma once
// The substitutions the page writer makes: the sum expressions over the
// columns of the data line ("`SumPage(...)", "`SumAll(...)", "`SumBefore(...)",
// "`SumThrough(...)") and the page numbers.

#include <QString>
#include <array>
#include <functional>
#include <optional>

// Sums of the data line's columns 1 … 41, index 0 for column 1.
using TColumnSums = std::array<double, 41>;

enum class TSumFunction {
    Page,     // the rows of this page
    All,      // the rows of every page up to this one; its lines print on the last page only
    Before,   // the rows of the earlier pages (承前页)
    Through,  // the rows up to and including this page (过次页)
};

// The function a cell text calls: "`SumPage(", "`SumAll(", "`SumBefore(" or
// "`SumThrough(" at its start, in any letter case; none for any other text.
std::optional<TSumFunction> SumFunctionOf(const QString &text);

// Column numbers joined by "+" and "-", evaluated left to right against sums;
// a column 0 or above 41 contributes 0. A value of 0 gives an empty text,
// another value is formatted with format (the general form when empty). Faults
// go to message, naming the function; a wrong expression gives an empty text.
QString EvaluateSumText(const QString &text, const TColumnSums &sums, const QString &format, TSumFunction function,
                        const std::function<void(const QString &)> &message);

// "`PageNum", "`PageNum/" and "`PageNum-" (any letter case) for page of total;
// null for any other text.
QString PageNumberText(const QString &text, int page, int total);
