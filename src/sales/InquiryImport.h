#pragma once
// A customer's inquiry list read, matched against the catalogue and reviewed
// before its lines go into a quote.
//
//     InquirySheet sheet = FindInquirySheet(InquiryFile(path));
//     if (!sheet.columns) sheet.columns = RememberedInquiryColumns(db, customer);  // or ask the user
//     InquiryReview review = MatchInquiry(db, sheet.cells, *sheet.columns);
//
// Rows without the product's text, blank rows, total rows ("合计", "小计",
// "总计", "共计") and repeated header rows are no lines.

#include "sales/InquiryCatalogue.h"
#include "sales/InquiryColumns.h"
#include "sales/InquiryFile.h"
#include "sales/InquiryText.h"

#include <optional>

enum class InquiryState { Matched, Unmatched, Ambiguous };

struct InquiryLine {
    int sheetRow = 0;  // 1-based, as the spreadsheet numbers it
    QString text;      // the model and specification cells as read, joined by a blank
    InquirySplits splits;
    TypedQuantity quantity;
    QList<int> found;  // the catalogue products the text names
    int chosen = -1;   // the product the line goes in with: its one match, or one picked by hand

    InquiryState state() const;
};

// The sheet the header was found on (the first sheet with one), or the
// first sheet without columns when no sheet has a header.
struct InquirySheet {
    InquiryCells cells;
    std::optional<InquiryColumns> columns;
};
InquirySheet FindInquirySheet(const InquiryFile &file);

// The lines of a sheet, not yet matched.
QList<InquiryLine> ReadInquiryLines(const InquiryCells &cells, const InquiryColumns &columns);
// The keys the lines may name, for InquiryCatalogue::Load.
QSet<QString> InquiryKeysOf(const QList<InquiryLine> &lines);
// Finds each line's products; a line with exactly one goes in with it.
void MatchInquiryLines(QList<InquiryLine> &lines, const InquiryCatalogue &catalogue);

// What a line shows and writes: the chosen product's model, specification
// and unit with the quantity in that unit; the quantity and unit as read when
// there is no product or the units cannot be brought together (unitFlagged).
struct InquiryOutcome {
    QString name, model, spec;
    QString quantity;
    QString unit;
    bool unitFlagged = false;
};
InquiryOutcome OutcomeOf(const InquiryLine &line, const InquiryCatalogue &catalogue);

// "匹配", "未匹配", "多个匹配".
QString InquiryStateText(InquiryState state);

// The lines under review: a product can be picked for any line, and the
// chosen lines go into the quote in the list's order.
class InquiryReview {
public:
    InquiryReview(QList<InquiryLine> lines, InquiryCatalogue catalogue);

    const QList<InquiryLine> &lines() const { return m_lines; }
    const InquiryCatalogue &catalogue() const { return m_catalogue; }
    InquiryOutcome outcome(int line) const { return OutcomeOf(m_lines.at(line), m_catalogue); }
    // Lines that go in with a product.
    int chosenCount() const;
    // "已匹配 N / 共 M"
    QString countText() const;
    // Picks a product for a line; false (nothing changed) for a line that
    // does not exist.
    bool choose(int line, const CatalogueProduct &product);

    struct QuoteLine {
        int modelId;
        QString quantity, unit;
    };
    QList<QuoteLine> quoteLines() const;

private:
    QList<InquiryLine> m_lines;
    InquiryCatalogue m_catalogue;
};

// The lines of a sheet matched against the catalogue products they may name.
InquiryReview MatchInquiry(const QSqlDatabase &db, const InquiryCells &cells, const InquiryColumns &columns);
