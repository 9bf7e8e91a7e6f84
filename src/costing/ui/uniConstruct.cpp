#include "costing/ui/uniConstruct.h"

#include "platform/CommandGuard.h"
#include "platform/GradientLabel.h"
#include "platform/StringGrid.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString S(const char *text) { return QString::fromUtf8(text); }

void fill(StringGrid *grid, const QStringList &headers, const QList<int> &widths, const QList<QStringList> &rows)
{
    GridCells &cells = grid->cells();
    GridCells::UpdateGuard guard(cells);
    cells.setColumnCount(int(headers.size()));
    for (int c = 0; c < headers.size(); ++c) {
        cells.setCell(c + 1, GridCells::HeaderRow, headers.at(c));
        cells.setColumnWidth(c + 1, widths.at(c));
        if (c > 0 && c + 1 == headers.size())
            cells.setColumnAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    cells.setRowCount(std::max(int(rows.size()), 1));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            cells.setCell(c + 1, r + 1, rows.at(r).at(c));
    if (!rows.isEmpty())
        cells.renumber();
    cells.setReadOnly(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
}
}  // namespace

TfrmConstruct::TfrmConstruct(QSqlDatabase db, int modelId, const QString &model, const QString &spec, QWidget *parent)
    : QDialog(parent), m_db(std::move(db)), m_modelId(modelId), m_preview(PreviewConstruction(m_db, model, spec)),
      m_layers(new StringGrid), m_lines(new StringGrid), m_diameter(new QLabel), m_note(new QLabel)
{
    setWindowTitle(S("按结构计算【") + model + QLatin1Char(' ') + spec + S("】"));
    m_layers->setObjectName(QStringLiteral("gridLayers"));
    m_lines->setObjectName(QStringLiteral("gridLines"));
    fill(m_layers, {S("结构层"), S("材料"), S("厚度(mm)"), S("外径(mm)"), S("公斤/公里")}, {110, 70, 70, 70, 80},
         m_preview.layerRows());
    for (int c : {3, 4})
        m_layers->cells().setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    fill(m_lines, {S("原材料"), S("定额(公斤/公里)")}, {110, 100}, m_preview.lineRows());
    m_diameter->setText(m_preview.layout.ok()
                            ? S("电缆外径: ") + QString::number(m_preview.layout.diameter, 'f', 1) + S(" mm")
                            : QString());
    m_note->setText(m_preview.note());
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #b03a2e"));

    auto *buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(S("确定"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(S("取消"), QDialogButtonBox::RejectRole);
    m_ok->setEnabled(m_preview.canWrite());
    m_ok->setDefault(m_preview.canWrite());
    m_ok->setToolTip(S("用下列定额替换该产品原有的全部消耗定额"));
    connect(buttons, &QDialogButtonBox::accepted, this, Guarded(this, [this] {
                ReplaceQuota(m_db, m_modelId, m_preview.proposal);
                accept();
            }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->addWidget(new GradientLabel(S("   结构层 (IEC 60502-1 附录A 假设直径法)")));
    left->addWidget(m_layers, 1);
    left->addWidget(m_diameter);
    auto *right = new QVBoxLayout;
    right->addWidget(new GradientLabel(S("   将写入的消耗定额")));
    right->addWidget(m_lines, 1);
    auto *grids = new QHBoxLayout;
    grids->addLayout(left, 3);
    grids->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    resize(760, 420);
}
