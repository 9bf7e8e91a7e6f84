#pragma once
// Column 0 of a grid's data rows. A row showing a plain number ("1", "2", ...,
// as appendRow and renumber write) costs one int; any other text a caller
// writes there is kept aside and reads back as written.

#include <QString>
#include <vector>

class GridRowNumbers {
public:
    int size() const { return int(m_codes.size()); }
    QString text(int i) const;
    void setText(int i, const QString &text);
    void setNumber(int i, int number) { setCode(i, number); }
    // Numbers every row with its place: 1, 2, 3 ...
    void numberAll();
    // count empty rows before row i.
    void insert(int i, int count);
    void erase(int i, int count);
    // count empty rows.
    void assign(int count);

private:
    void setCode(int i, int code);
    void release(int code);

    // Per row: > 0 that number, 0 empty, < 0 the text at m_texts[-1 - code].
    std::vector<int> m_codes;
    std::vector<QString> m_texts;
    std::vector<int> m_freeTexts;  // places in m_texts no row uses
};
