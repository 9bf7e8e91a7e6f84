#pragma once
// The one number formatter of the program. Patterns are "0", "0." followed by
// zeros, "0,.00" (a comma in the integer part groups thousands), "#" for
// optional digits; other characters pass through. Rounding is half away from
// zero on the number's shortest decimal form, so 2.675 with "0.00" is 2.68.

#include <QString>

QString FormatNumber(double value, const QString &pattern);

// The general form of a number: at most 15 significant digits, so that sums
// such as 0.1 + 0.2 read 0.3, yet always the cents of a large figure; never
// an exponent.
QString GeneralNumber(double value);

// Rounds half away from zero to the given decimals, on the shortest decimal form.
double RoundHalfAway(double value, int decimals);

// Number of decimals a pattern asks for ("0.000" gives 3, "0" gives 0).
int PatternDecimals(const QString &pattern);

// A cell or field text as a number: trimmed, C-locale decimal, no grouping.
// Empty or malformed text gives ok=false.
double ParseNumber(const QString &text, bool *ok = nullptr);

// True when text (trimmed) is not empty.
inline bool IsBlank(const QString &text) { return text.trimmed().isEmpty(); }
