#pragma once
// The listed products of the catalogue by their matching keys (core/ProductKeys.h),
// built once per import so that each inquiry line costs a few hash look-ups.
//
// A line matches a product when its model key and specification key equal the
// product's; nothing is guessed: no similarity, no reordered cores. A voltage
// part of the line must equal the product's when the product has one; a
// product without one is taken for a low-voltage cable (at most 1 kV), so a
// line that asks for 8.7/15kV does not match it.

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <optional>
#include <vector>

struct CatalogueProduct {
    int modelId = 0;
    QString name, model, spec, unit;
    QString voltage;  // normalised, from the model or the specification
};

// The ways a line's text may divide into model and specification, in
// groups: the two cells as they are; a single cell cut at each of its
// blanks; and, where those find nothing, cut before each digit that follows
// the model ("BV2.5mm²", "YJV22-3×70"; "YJV223×70" names no cut, as it
// could be either). The first group that finds a product
// decides.
struct InquirySplits {
    QString voltage;  // the line's voltage part, normalised
    QList<QList<QPair<QString, QString>>> groups;
};
InquirySplits SplitInquiryText(const QString &modelText, const QString &specText, const QString &voltageText = {});

class InquiryCatalogue {
public:
    // The products the picker lists (FHide=0); with keys (InquiryKey), only
    // those that have one of them (the rest can match none of the lines).
    static InquiryCatalogue Load(const QSqlDatabase &db);
    static InquiryCatalogue Load(const QSqlDatabase &db, const QSet<QString> &keys);
    // One listed product by its FModelID; nothing when it is not listed.
    static std::optional<CatalogueProduct> LoadProduct(const QSqlDatabase &db, int modelId);

    void add(const CatalogueProduct &product);
    int size() const { return int(m_products.size()); }
    const CatalogueProduct &product(int index) const { return m_products[size_t(index)]; }
    // The index of the product with this FModelID, or -1.
    int indexOf(int modelId) const { return m_byId.value(modelId, -1); }

    // The products a line names, as indexes in ascending order. modelText and
    // specText are the line's cells (specText empty when one cell holds both);
    // voltageText a voltage column's cell.
    QList<int> find(const QString &modelText, const QString &specText, const QString &voltageText = {}) const;
    QList<int> find(const InquirySplits &splits) const;

private:
    struct KeyedProduct {
        CatalogueProduct product;
        QString key;  // InquiryKey
    };
    // The rows of q (select FModelID,FXinghao,FGuige,FName,FUnit ...) keyed
    // here; with keys, only the products that have one of them.
    static void keyRows(QSqlQuery &q, const QSet<QString> *keys, std::vector<KeyedProduct> &out);
    // In FModelID order, as the catalogue lists them.
    static InquiryCatalogue fromRows(std::vector<KeyedProduct> &&rows);
    void insert(CatalogueProduct &&product, const QString &key);
    void lookUp(const QString &model, const QString &spec, QList<int> &found) const;
    QList<int> withVoltage(QList<int> found, const QString &voltage) const;

    std::vector<CatalogueProduct> m_products;
    QHash<QString, QList<int>> m_byKey;  // by InquiryKey
    QHash<int, int> m_byId;
};
