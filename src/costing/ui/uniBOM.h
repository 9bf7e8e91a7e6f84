#pragma once
// The quota window: the product class tree on the left, the products of the
// chosen class (or of the search) top right, and the quota lines of the
// current product below them, with copy and paste of a whole quota between
// products, and quotas worked out from the cables' construction. A child
// window of the main window.

#include <QSqlDatabase>
#include <QWidget>

class GradientLabel;
class ProductClassPanel;
class ProductListPanel;
class QToolButton;
class StringGrid;

class TfrmBOM : public QWidget {
    Q_OBJECT

public:
    explicit TfrmBOM(QSqlDatabase db, QWidget *parent = nullptr);

    ProductClassPanel *classPanel() const { return m_classes; }
    ProductListPanel *productPanel() const { return m_products; }
    StringGrid *advgridbom() const { return m_quota; }
    GradientLabel *quotaTitle() const { return m_quotaTitle; }
    // The product whose quota was copied ("0" when none).
    QString CopiedModelId() const { return m_copied; }

    // Shows the quota of a product row (the title names the product).
    void ShowProductQuota(int productRow);
    // Lists the quota lines of a product (the quota-changed notification).
    void ReloadQuota(int modelId);

    // The commands of the quota buttons and of a double click on a line.
    void AddLine();
    void EditLine(int row);
    void DeleteLine();
    void CopyQuota();
    void PasteQuota();
    void ExportQuota();
    // "按结构计算": the calculator dialog for the current product.
    void ConstructQuota();
    // "整类按结构计算": every product of the selected class, after a question,
    // with progress; a summary names what could not be worked out.
    void ConstructClassQuota();

private:
    // Opens the line dialog for the current product; entryId 0 adds a line.
    void openLineDialog(int entryId);

    QSqlDatabase m_db;
    QString m_copied = QStringLiteral("0");
    int m_quotaModel = 0;  // the product whose lines the quota list shows
    ProductClassPanel *m_classes;
    ProductListPanel *m_products;
    GradientLabel *m_quotaTitle;
    StringGrid *m_quota;
    QToolButton *m_export;
};
