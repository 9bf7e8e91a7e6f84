#include "statistics/StatFill.h"

#include "platform/GridCells.h"
#include "platform/NumberFormat.h"

#include <QHash>
#include <charconv>

namespace {
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
// Up to this many keys a balance column asks for its keys only, beyond it for all.
constexpr int kFewKeys = 2000;

QString patternOf(CellKind kind, const StatFormats &f)
{
    switch (kind) {
    case CellKind::Quantity:
        return f.quantity;
    case CellKind::Price:
        return f.price;
    default:
        return StatFormats::Amount;
    }
}

bool isBalance(CellKind kind)
{
    return kind == CellKind::Received || kind == CellKind::Outstanding || kind == CellKind::OutstandingText;
}

QString cellText(const StatColumn &c, const StatRows &rows, const StatFormats &f)
{
    switch (c.kind) {
    case CellKind::Text:
    case CellKind::Centred:
        return rows.value(c.field).toString();
    case CellKind::Date:
        return f.showDate(rows.value(c.field).toString());
    case CellKind::Quantity:
    case CellKind::Price:
    case CellKind::Amount:
        return FormatNumber(rows.value(c.field).toDouble(), patternOf(c.kind, f));
    default:
        return {};
    }
}

// The number a cell shows, as footer and subtotal sums count it: thousands
// separators ignored, a blank or a text counting 0. Formatted cells are plain
// ASCII, read without the locale machinery.
double shownNumber(QStringView text)
{
    char digits[64];
    int n = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u' ')
            continue;
        if (u > 127 || n == int(sizeof digits))
            return ParseNumber(text.toString().remove(QLatin1Char(',')));
        digits[n++] = char(u);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits, digits + n, value);
    if (n == 0 || (error == std::errc() && end == digits + n))
        return value;
    return ParseNumber(QString::fromLatin1(digits, n));
}

// Balance cells wait until every row is written: then all their keys are asked at once.
struct PendingBalance {
    int row;
    int column;
    size_t group;
    QString key;
};

// Writes the rows and keeps the footer's and the groups' sums of the texts it
// writes, so that no cell is read back.
class Writer {
public:
    Writer(const QSqlDatabase &db, GridCells &grid, const StatVariant &v, const StatFormats &f)
        : m_db(db), m_grid(grid), m_variant(v), m_formats(f), m_repeat(v.columns.size() + 1, false),
          m_footerColumn(v.columns.size() + 1, false), m_subtotalIndex(v.columns.size() + 1, -1),
          m_footer(v.columns.size() + 1, 0.0), m_groupSums(1, std::vector<double>(v.subtotals.size(), 0.0))
    {
        for (int col : v.repeatColumns)
            if (col >= 1 && col <= v.columns.size())
                m_repeat[size_t(col)] = true;
        for (int col : v.footerSums)
            if (col >= 1 && col <= v.columns.size())
                m_footerColumn[size_t(col)] = true;
        for (int i = 0; i < v.subtotals.size(); ++i)
            if (v.subtotals.at(i).column >= 1 && v.subtotals.at(i).column <= v.columns.size())
                m_subtotalIndex[size_t(v.subtotals.at(i).column)] = i;
    }

    // key: the group key a grouped fill shows in column 1. A row that goes on
    // with the group of the row above leaves the repeat columns empty.
    void writeRow(int row, const StatRows &rows, const QString &key = {}, bool sameGroup = false)
    {
        m_grid.setCell(0, row, QString::number(row));
        for (int i = 0; i < m_variant.columns.size(); ++i) {
            const StatColumn &c = m_variant.columns.at(i);
            const int col = i + 1;
            if (sameGroup && m_repeat[size_t(col)])
                continue;
            if (col == 1 && m_variant.grouped())
                put(row, col, key, currentGroup());
            else if (isBalance(c.kind))
                m_pending.push_back({row, col, currentGroup(), rows.value(c.field).toString()});
            else if (c.kind == CellKind::Button)
                m_grid.setButton(col, row, c.button);
            else
                put(row, col, cellText(c, rows, m_formats), currentGroup());
        }
    }

    // The group written so far ends; later rows belong to the next.
    void endGroup() { m_groupSums.emplace_back(m_variant.subtotals.size(), 0.0); }
    // Sums of group g (0, 1, ...) per subtotal.
    const std::vector<double> &groupSums(size_t g) const { return m_groupSums.at(g); }

    void writeBalances()
    {
        if (m_pending.empty())
            return;
        QStringList keys;
        for (const PendingBalance &p : m_pending)
            keys << p.key;
        keys.removeDuplicates();
        const KeyBalances balances = keys.size() <= kFewKeys ? BalancesOfKeys(m_db, m_variant.balanceKind, keys)
                                                             : AllBalances(m_db, m_variant.balanceKind);
        for (const PendingBalance &p : m_pending) {
            const CellKind kind = m_variant.columns.at(p.column - 1).kind;
            const KeyBalances::Sums s = balances.sums(p.key);
            if (kind == CellKind::OutstandingText)
                put(p.row, p.column, balances.outstandingText(p.key.trimmed()), p.group);
            else
                put(p.row, p.column,
                    FormatNumber(kind == CellKind::Received ? s.received : s.delivered - s.received,
                                 StatFormats::Amount),
                    p.group);
        }
    }

    // Sums of the footer columns over the rows written (not over subtotal
    // rows, written later), right-aligned, and the label.
    void writeFooter()
    {
        const int decimals = m_formats.footerDecimals();
        m_grid.setFooterDecimals(decimals);
        const QString pattern = QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
        for (int col : m_variant.footerSums) {
            if (col < 1 || col > m_variant.columns.size())
                continue;
            m_grid.setCell(col, GridCells::FooterRow, FormatNumber(m_footer[size_t(col)], pattern));
            m_grid.setAlignment(col, GridCells::FooterRow, kRight);
        }
        if (m_variant.footerLabelColumn > 0) {
            m_grid.setCell(m_variant.footerLabelColumn, GridCells::FooterRow, m_variant.footerLabel);
            m_grid.setAlignment(m_variant.footerLabelColumn, GridCells::FooterRow, kCentre);
        }
    }

private:
    size_t currentGroup() const { return m_groupSums.size() - 1; }

    void put(int row, int col, const QString &text, size_t group)
    {
        m_grid.setCell(col, row, text);
        const bool footer = m_footerColumn[size_t(col)];
        const int subtotal = m_subtotalIndex[size_t(col)];
        if ((!footer && subtotal < 0) || text.isEmpty())
            return;
        const double value = shownNumber(text);
        if (footer)
            m_footer[size_t(col)] += value;
        if (subtotal >= 0)
            m_groupSums[group][size_t(subtotal)] += value;
    }

    const QSqlDatabase &m_db;
    GridCells &m_grid;
    const StatVariant &m_variant;
    const StatFormats &m_formats;
    std::vector<bool> m_repeat;                    // by grid column
    std::vector<bool> m_footerColumn;              // by grid column
    std::vector<int> m_subtotalIndex;              // by grid column: index into the subtotals, or -1
    std::vector<double> m_footer;                  // by grid column
    std::vector<std::vector<double>> m_groupSums;  // by group, by subtotal
    std::vector<PendingBalance> m_pending;
};

QString keyOf(const StatRows &rows, const QList<int> &fields)
{
    QString key;
    for (int f : fields)
        key += rows.value(f).toString();
    return key;
}

// Every separator becomes the subtotal row of the group above it.
void writeSubtotals(GridCells &grid, const StatVariant &v, const StatFormats &f, const Writer &writer,
                    const std::vector<int> &separators)
{
    for (size_t g = 0; g < separators.size(); ++g) {
        const int row = separators[g];
        grid.setRowBackground(row, SubtotalColor);
        grid.setCell(v.subtotalLabelColumn, row, v.subtotalLabel);
        grid.setAlignment(v.subtotalLabelColumn, row, kCentre);
        const std::vector<double> &sums = writer.groupSums(g);
        for (qsizetype i = 0; i < v.subtotals.size(); ++i) {
            // Sums of cents that cancel out are not exactly 0 in binary.
            if (std::abs(sums[size_t(i)]) <= 1e-9)
                continue;
            const int col = v.subtotals.at(i).column;
            grid.setCell(col, row, FormatNumber(sums[size_t(i)], patternOf(v.subtotals.at(i).pattern, f)));
            grid.setAlignment(col, row, kRight);
        }
    }
}
}  // namespace

void PrepareStatGrid(GridCells &grid, const StatVariant &variant)
{
    GridCells::UpdateGuard guard(grid);
    grid.setRowCount(0);
    grid.clear();
    grid.setColumnCount(int(variant.columns.size()));
    for (int i = 0; i < variant.columns.size(); ++i) {
        const StatColumn &c = variant.columns.at(i);
        const int col = i + 1;
        grid.setCell(col, GridCells::HeaderRow, c.header);
        grid.setColumnWidth(col, 64);
        switch (c.kind) {
        case CellKind::Text:
        case CellKind::Date:
            grid.setColumnAlignment(col, Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case CellKind::Centred:
        case CellKind::Button:
            grid.setColumnAlignment(col, kCentre);
            break;
        default:
            grid.setColumnAlignment(col, kRight);
        }
    }
    if (variant.grouped())
        grid.setColumnWidth(1, 0);
    grid.setRowCount(1);
    grid.setFooterVisible(true);
}

void FillGrouped(const QSqlDatabase &db, GridCells &grid, StatRows &rows, const StatVariant &variant,
                 const StatFormats &formats)
{
    GridCells::UpdateGuard guard(grid);
    Writer writer(db, grid, variant, formats);
    std::vector<int> separators;  // the grid row after each group
    grid.setRowCount(0);
    QString previousKey;
    int row = 0;
    while (rows.next()) {
        const QString key = keyOf(rows, variant.keyFields);
        const bool sameGroup = row > 0 && key == previousKey;
        if (row > 0 && !sameGroup) {
            separators.push_back(++row);
            writer.endGroup();
        }
        grid.setRowCount(++row);
        writer.writeRow(row, rows, key, sameGroup);
        previousKey = key;
    }
    separators.push_back(++row);  // after the last group, or the one row of an empty result
    grid.setRowCount(row);

    writer.writeBalances();
    writer.writeFooter();
    writeSubtotals(grid, variant, formats, writer, separators);
}

void FillFlat(const QSqlDatabase &db, GridCells &grid, StatRows &rows, const StatVariant &variant,
              const StatFormats &formats)
{
    GridCells::UpdateGuard guard(grid);
    Writer writer(db, grid, variant, formats);
    grid.setRowCount(0);
    int row = 0;
    while (rows.next()) {
        grid.setRowCount(++row);
        writer.writeRow(row, rows);
    }
    if (row == 0) {
        grid.setRowCount(1);
        // The empty row asks its blank key too: an outstanding amount shows "0".
        for (int i = 0; i < variant.columns.size(); ++i)
            if (variant.columns.at(i).kind == CellKind::OutstandingText)
                grid.setCell(i + 1, 1, QStringLiteral("0"));
    }
    writer.writeBalances();
    writer.writeFooter();
}
