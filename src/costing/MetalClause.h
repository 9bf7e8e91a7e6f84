#pragma once
// The rules that move a contract price with the metal price. A is the base
// metal price the contract holds for, B the metal price of the delivery, both
// in yuan per tonne; K is the product's metal content in kg per km.
// `formula` and `step` give yuan per km of product; `percent` gives the
// adjustment in the unit of the price it is applied to.

// K × (B − A) / 1000, or 0 while the move |B − A| / A × 100 stays below the
// threshold percentage (a threshold of 0 always applies). A must be above 0.
double FormulaAdjustment(double kgPerKm, double base, double current, double thresholdPercent);

// n = (B − A) / step truncated toward zero; n × step × K / 1000.
double StepAdjustment(double kgPerKm, double base, double current, double step);

// n = (B − A) / step truncated toward zero; price × |n| × rate / 100 with the
// sign of n, the rate being rateUp for a rise and rateDown for a fall.
double PercentAdjustment(double price, double base, double current, double step, double rateUpPercent,
                         double rateDownPercent);
