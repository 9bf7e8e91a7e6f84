#pragma once
// The listed products of the catalogue by their matching keys (InquiryText.h),
// built once per import so that each inquiry line costs a few hash look-ups.
//
// A line matches a product when its model key and specification key equal the
// product's; nothing is guessed: no similarity, no reordered cores. A voltage
// part of the line must equal the product's when the product has one; a
// product without one is taken for a low-voltage cable (at most 1 kV), so a
// line that asks for 8.7/15kV does not match it.

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <vector>

struct CatalogueProduct {
    int modelId = 0;
    QString name, model, spec, unit;
    QString voltage;  // normalised, from the model or the specification
};

class InquiryCatalogue {
public:
    // The products the picker lists (FHide=0).
    static InquiryCatalogue Load(const QSqlDatabase &db);

    void add(const CatalogueProduct &product);
    int size() const { return int(m_products.size()); }
    const CatalogueProduct &product(int index) const { return m_products[size_t(index)]; }
    // The index of the product with this FModelID, or -1.
    int indexOf(int modelId) const { return m_byId.value(modelId, -1); }

    // The products a line names, as indexes in ascending order. modelText and
    // specText are the line's cells (specText empty when one cell holds both);
    // voltageText a voltage column's cell. A single cell is cut at its blanks,
    // and where that finds nothing, before each digit that follows the model.
    QList<int> find(const QString &modelText, const QString &specText, const QString &voltageText = {}) const;

private:
    void lookUp(const QString &model, const QString &spec, QList<int> &found) const;
    QList<int> findInOne(const QString &text) const;
    QList<int> withVoltage(QList<int> found, const QString &voltage) const;

    std::vector<CatalogueProduct> m_products;
    QHash<QString, QList<int>> m_byKey;  // model key + "|" + specification key
    QHash<int, int> m_byId;
};
