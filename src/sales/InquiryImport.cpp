#include "sales/InquiryImport.h"

namespace {
QString cellAt(const QStringList &row, int col)
{
    return col >= 0 && col < row.size() ? row.at(col).trimmed() : QString();
}

bool isTotalRow(const QStringList &row)
{
    static const QString totals[] = {QStringLiteral("合计"), QStringLiteral("小计"), QStringLiteral("总计"),
                                     QStringLiteral("共计")};
    for (const QString &cell : row) {
        const QString text = HalfWidth(cell).simplified().remove(QLatin1Char(' '));
        for (const QString &t : totals)
            if (text.startsWith(t))
                return true;
    }
    return false;
}
// A header repeated on a later page; a cable's text holds digits, a header's none.
bool isHeaderAgain(const QStringList &row, const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) && FindInquiryHeader({row});
}
}  // namespace

InquiryState InquiryLine::state() const
{
    if (chosen >= 0)
        return InquiryState::Matched;
    return found.size() > 1 ? InquiryState::Ambiguous : InquiryState::Unmatched;
}

InquirySheet FindInquirySheet(const InquiryFile &file)
{
    InquirySheet first;
    for (int i = 0; i < file.sheetCount(); ++i) {
        InquirySheet s;
        s.cells = file.sheet(i);
        s.columns = FindInquiryHeader(s.cells);
        if (s.columns)
            return s;
        if (i == 0)
            first = std::move(s);
    }
    return first;
}

QList<InquiryLine> ReadInquiryLines(const InquiryCells &cells, const InquiryColumns &columns)
{
    QList<InquiryLine> lines;
    for (int r = std::max(columns.firstRow, 0); r < cells.size(); ++r) {
        const QStringList &row = cells.at(r);
        const QString model = cellAt(row, columns.model), spec = cellAt(row, columns.spec);
        if ((model.isEmpty() && spec.isEmpty()) || isTotalRow(row) || isHeaderAgain(row, model + spec))
            continue;
        InquiryLine line;
        line.sheetRow = r + 1;
        line.text = model.isEmpty() || spec.isEmpty() ? model + spec : model + QLatin1Char(' ') + spec;
        const QString unit = cellAt(row, columns.unit);
        line.quantity = ParseQuantity(cellAt(row, columns.quantity), unit.isEmpty() ? columns.quantityUnit : unit);
        line.splits = SplitInquiryText(model, spec, cellAt(row, columns.voltage));
        lines << line;
    }
    return lines;
}

QSet<QString> InquiryKeysOf(const QList<InquiryLine> &lines)
{
    QSet<QString> keys;
    for (const InquiryLine &line : lines)
        for (const auto &group : line.splits.groups)
            for (const auto &[model, spec] : group)
                keys.insert(InquiryKey(ModelKey(model), SpecKey(spec)));
    return keys;
}

void MatchInquiryLines(QList<InquiryLine> &lines, const InquiryCatalogue &catalogue)
{
    for (InquiryLine &line : lines) {
        line.found = catalogue.find(line.splits);
        line.chosen = line.found.size() == 1 ? line.found.first() : -1;
    }
}

InquiryReview MatchInquiry(const QSqlDatabase &db, const InquiryCells &cells, const InquiryColumns &columns)
{
    QList<InquiryLine> lines = ReadInquiryLines(cells, columns);
    InquiryCatalogue catalogue = InquiryCatalogue::Load(db, InquiryKeysOf(lines));
    MatchInquiryLines(lines, catalogue);
    return InquiryReview(std::move(lines), std::move(catalogue));
}

InquiryOutcome OutcomeOf(const InquiryLine &line, const InquiryCatalogue &catalogue)
{
    InquiryOutcome o;
    const TypedQuantity &q = line.quantity;
    o.quantity = q.number ? PlainNumber(*q.number) : q.text;
    o.unit = q.unit;
    if (line.chosen < 0)
        return o;
    const CatalogueProduct &p = catalogue.product(line.chosen);
    o.name = p.name;
    o.model = p.model;
    o.spec = p.spec;
    if (const std::optional<double> n = QuantityInUnit(q, p.unit)) {
        o.quantity = PlainNumber(*n);
        o.unit = p.unit;
    } else if (q.number || !q.unit.isEmpty()) {
        o.unitFlagged = true;
    } else {
        o.unit = p.unit;  // no quantity at all: the product's unit stands
    }
    return o;
}

QString InquiryStateText(InquiryState state)
{
    switch (state) {
    case InquiryState::Matched:
        return QStringLiteral("匹配");
    case InquiryState::Ambiguous:
        return QStringLiteral("多个匹配");
    case InquiryState::Unmatched:
        break;
    }
    return QStringLiteral("未匹配");
}

InquiryReview::InquiryReview(QList<InquiryLine> lines, InquiryCatalogue catalogue)
    : m_lines(std::move(lines)), m_catalogue(std::move(catalogue))
{
}

int InquiryReview::chosenCount() const
{
    return int(std::count_if(m_lines.begin(), m_lines.end(), [](const InquiryLine &l) { return l.chosen >= 0; }));
}

QString InquiryReview::countText() const
{
    return QStringLiteral("已匹配 %1 / 共 %2").arg(chosenCount()).arg(m_lines.size());
}

bool InquiryReview::choose(int line, const CatalogueProduct &product)
{
    if (line < 0 || line >= m_lines.size())
        return false;
    int index = m_catalogue.indexOf(product.modelId);
    if (index < 0) {  // a product no line named: the catalogue was read for the lines only
        m_catalogue.add(product);
        index = m_catalogue.size() - 1;
    }
    m_lines[line].chosen = index;
    return true;
}

QList<InquiryReview::QuoteLine> InquiryReview::quoteLines() const
{
    QList<QuoteLine> out;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).chosen < 0)
            continue;
        const InquiryOutcome o = outcome(i);
        out << QuoteLine{m_catalogue.product(m_lines.at(i).chosen).modelId, o.quantity, o.unit};
    }
    return out;
}
