#include "costing/MetalClause.h"

#include "platform/NumberFormat.h"

#include <cmath>

namespace {
// Quotients and percentages are compared on 9 decimals, so a move of exactly
// one step or exactly the threshold is not lost to binary fractions
// (0.3 / 0.1 is 2.9999999999999996).
double settled(double value) { return RoundHalfAway(value, 9); }

double wholeSteps(double base, double current, double step) { return std::trunc(settled((current - base) / step)); }
}  // namespace

double FormulaAdjustment(double kgPerKm, double base, double current, double thresholdPercent)
{
    const double movePercent = settled(std::abs(current - base) / base * 100);
    if (movePercent < thresholdPercent)
        return 0;
    return kgPerKm * (current - base) / 1000;
}

double StepAdjustment(double kgPerKm, double base, double current, double step)
{
    return wholeSteps(base, current, step) * step * kgPerKm / 1000;
}

double PercentAdjustment(double price, double base, double current, double step, double rateUpPercent,
                         double rateDownPercent)
{
    const double n = wholeSteps(base, current, step);
    if (n > 0)
        return price * n * rateUpPercent / 100;
    if (n < 0)
        return -(price * -n * rateDownPercent / 100);
    return 0;
}
