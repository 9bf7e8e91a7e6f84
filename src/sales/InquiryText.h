#pragma once
// How a customer's spelling of a cable becomes the key it is matched by.
// Both sides, the inquiry's texts and the catalogue's, go through the same
// functions, so the catalogue may write "3*95" or "3×95" alike.
//
//   letters        upper case; full-width letters, digits and signs half-width
//   model          spaces, "-" and "_" dropped ("ZR-YJV" is "ZRYJV", never "YJV")
//   specification  spaces dropped; "×", "x", "X", "＊" between numbers become
//                  "*"; "mm²", "mm2", "平方" dropped; numbers without trailing
//                  zeros ("2.50" is "2.5"); one core is its area ("1×2.5" is
//                  "2.5"); the cores keep their order
//   voltage        "0.6/1kV", "-0.6/1KV", "450/750V", "1kV" anywhere in the
//                  text is taken out and kept apart
//
// Quantities: a number with its unit ("500米", "1.2km", "20卷") or a bare
// number; kilometres become metres when the product is sold by the metre.

#include <QString>
#include <optional>

// Full-width forms to half-width, ideographic space to space, dashes to "-".
QString HalfWidth(const QString &text);
QChar HalfWidth(QChar c);

// The text without its voltage part, and that part normalised ("0.6/1KV",
// "450/750V"; empty when there is none). The rest is for the keys: it may
// keep full-width forms.
struct VoltageSplit {
    QString rest;
    QString voltage;
};
VoltageSplit SplitVoltage(const QString &text);

// The rated voltage U (the larger figure) in volts; nothing when the text is
// not a normalised voltage.
std::optional<double> RatedVolts(const QString &voltage);

QString ModelKey(const QString &model);
QString SpecKey(const QString &spec);

// A quantity as typed: the number (nothing when the text holds none) and the
// unit written after it, or else the unit given beside it.
struct TypedQuantity {
    std::optional<double> number;
    QString text;  // as read, trimmed
    QString unit;  // as read, trimmed
};
TypedQuantity ParseQuantity(const QString &text, const QString &unitBeside = {});

// The quantity in the product's unit: metres and kilometres become the
// number of metres for a product sold by the metre; a bare number or the
// product's own unit stays. Nothing when the units cannot be brought together.
std::optional<double> QuantityInUnit(const TypedQuantity &quantity, const QString &productUnit);

// A number as plain text: "1200", "12.5".
QString PlainNumber(double value);
