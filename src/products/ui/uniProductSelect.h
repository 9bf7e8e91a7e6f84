#pragma once
// The product catalogue in a top-level window of its own, centred on the
// desktop, from which the quote and delivery bill windows take products.
// In picking mode a double click on a product, or Enter, picks the current
// row: its FModelID goes to the target, posted (queued) so the picker stays
// open and several products can be picked in turn, each arriving in order.
// Esc closes it as its title bar's close does; closed() tells the window
// that opened it, which takes the focus back.
//
//     auto *picker = new TfrmProductSelect(db);
//     picker->SetPickingTarget(this, [this](int modelId) { addProductLine(modelId); });
//     picker->show();

#include "products/ui/uniProduct.h"

#include <functional>

class TfrmProductSelect : public TfrmProduct {
    Q_OBJECT

public:
    explicit TfrmProductSelect(QSqlDatabase db, QWidget *parent = nullptr);

    // Picking mode: receive(FModelID) runs on target's side, queued, for every
    // product picked; nothing arrives once target is gone.
    void SetPickingTarget(QObject *target, std::function<void(int modelId)> receive);
    bool IsPicking() const { return m_picking; }
    // Searches for text at once and keeps the window above the others.
    void SetStartSearch(const QString &text);
    // Picks the product of a row (nothing for a row without id).
    void PickRow(int row);

signals:
    void productPicked(int modelId);
    void closed();

protected:
    void rowActivated(int row) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_picking = false;
};
