#pragma once
// How a cable's model and specification become the keys it is matched by.
// Both sides, a customer's inquiry and the catalogue, go through the same
// functions, so the catalogue may write "3*95" or "3×95" alike. Every product
// keeps its key (cqproduct.FMatchKey, ProductMatchKey) so that an inquiry
// looks products up instead of keying the whole catalogue; a change to these
// rules must refill that column (the upgrade fills the keys that are missing).
//
//   letters        upper case; full-width letters, digits and signs half-width
//   model          spaces, "-" and "_" dropped ("ZR-YJV" is "ZRYJV", never "YJV")
//   specification  spaces dropped; "×", "x", "X", "＊" between numbers become
//                  "*"; "mm²", "mm2", "平方" dropped; numbers without trailing
//                  zeros ("2.50" is "2.5"); one core is its area ("1×2.5" is
//                  "2.5"); the cores keep their order
//   voltage        "0.6/1kV", "-0.6/1KV", "450/750V", "1kV" anywhere in the
//                  text is taken out and kept apart

#include <QSqlDatabase>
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

// A model key and a specification key as one ("YJV22|3*95+1*50").
QString InquiryKey(const QString &modelKey, const QString &specKey);
// A product's key: its model and specification without their voltage parts.
QString ProductMatchKey(const QString &model, const QString &spec);

// Writes the key of every product that has none (a file of an earlier
// release, a row written by another program). Safe to repeat.
void FillProductMatchKeys(const QSqlDatabase &db);
