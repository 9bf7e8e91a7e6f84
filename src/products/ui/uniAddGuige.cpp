#include "products/ui/uniAddGuige.h"

#include "core/RowVersion.h"
#include "core/uniType.h"
#include "platform/CommandGuard.h"
#include "platform/DialogKeys.h"
#include "platform/MessageBoxes.h"
#include "products/ProductCatalog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmAddGuige::TfrmAddGuige(QSqlDatabase db, int classId, const QString &className, int modelId, QWidget *parent)
    : QDialog(parent), m_db(std::move(db)), m_classId(classId), m_id(modelId)
{
    setWindowTitle((modelId == 0 ? QStringLiteral("新增型号规格  分类:") : QStringLiteral("编辑型号规格  分类:")) +
                   className);
    for (QLineEdit **e : {&m_name, &m_model, &m_spec, &m_code, &m_weight, &m_factory, &m_list})
        *e = new QLineEdit;
    for (QLineEdit *&e : m_sale)
        e = new QLineEdit;
    m_weight->setToolTip(QStringLiteral("单位重量"));
    for (QLineEdit *e : {m_name, m_model, m_spec, m_code})
        e->setMinimumWidth(240);
    m_unit = new QComboBox;
    m_unit->setEditable(true);
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    m_unit->addItems(UnitNames(m_db));
    m_unit->setCurrentIndex(-1);

    if (modelId != 0) {
        const ProductFields f = LoadProduct(m_db, modelId);
        m_name->setText(f.name);
        m_model->setText(f.model);
        m_spec->setText(f.spec);
        m_code->setText(f.code);
        m_unit->setEditText(f.unit);
        m_weight->setText(f.weight);
        m_factory->setText(f.factoryPrice);
        m_list->setText(f.listPrice);
        for (int i = 0; i < 5; ++i)
            m_sale[i]->setText(f.salePrice[i]);
        m_version = f.version;
    }

    // Two columns: what names the product on the left, its numbers on the right.
    auto *names = new QFormLayout;
    names->addRow(QStringLiteral("名称:"), m_name);
    names->addRow(QStringLiteral("型号:"), m_model);
    names->addRow(QStringLiteral("规格:"), m_spec);
    names->addRow(QStringLiteral("编码:"), m_code);
    names->addRow(QStringLiteral("单位:"), m_unit);
    names->addRow(QStringLiteral("重量:"), m_weight);
    auto *prices = new QFormLayout;
    prices->addRow(QStringLiteral("出厂价:"), m_factory);
    prices->addRow(QStringLiteral("红本价:"), m_list);
    for (int i = 0; i < 5; ++i)
        prices->addRow(QStringLiteral("销售价%1:").arg(i + 1), m_sale[i]);
    auto *columns = new QHBoxLayout;
    columns->addLayout(names);
    columns->addSpacing(16);
    columns->addLayout(prices);

    auto *buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    // No default button: Enter walks the fields, then onto 确定(&Y), which a further Enter presses.
    for (QAbstractButton *b : buttons->buttons())
        static_cast<QPushButton *>(b)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, Guarded(this, [this] { save(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    EnterWalksFields(this);
}

QLineEdit *TfrmAddGuige::field(int productField) const
{
    switch (ProductField(productField)) {
    case ProductField::Name:
        return m_name;
    case ProductField::Model:
        return m_model;
    case ProductField::Spec:
        return m_spec;
    case ProductField::Unit:
        return m_unit->lineEdit();
    case ProductField::Weight:
        return m_weight;
    case ProductField::FactoryPrice:
        return m_factory;
    case ProductField::ListPrice:
        return m_list;
    default:
        break;
    }
    const int sale = productField - int(ProductField::SalePrice1);
    return sale >= 0 && sale < 5 ? m_sale[sale] : nullptr;
}

void TfrmAddGuige::save()
{
    ProductFields f;
    f.name = m_name->text();
    f.model = m_model->text();
    f.spec = m_spec->text();
    f.code = m_code->text();
    f.unit = m_unit->currentText();
    f.weight = m_weight->text();
    f.factoryPrice = m_factory->text();
    f.listPrice = m_list->text();
    for (int i = 0; i < 5; ++i)
        f.salePrice[i] = m_sale[i]->text();

    const ProductCheck check = CheckProduct(m_db, m_id, f, SysParas.DuplicateMode);
    if (!check.result.ok()) {
        ShowInformation(check.result.message, AppTexts::MessageTitle, this);
        field(check.result.field)->setFocus();
        return;
    }
    if (check.duplicateQuestion &&
        !AskYesNo(QStringLiteral("【型号规格】已经使用，是否继续保存？"), AppTexts::MessageTitle, this)) {
        m_model->setFocus();
        return;
    }
    f.version = m_version;
    const int saved = SaveProduct(m_db, m_id, m_classId, f);
    if (saved == 0) {
        ShowInformation(VersionTexts::RecordChanged, AppTexts::MessageTitle, this);
        return;
    }
    m_id = saved;
    accept();
}
