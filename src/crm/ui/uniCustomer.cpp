#include "crm/ui/uniCustomer.h"

#include "core/ui/TreeLoaders.h"
#include "crm/ui/CustomerStatementHook.h"
#include "crm/ui/uniAddCustomerClass.h"
#include "crm/ui/uniModCustomer.h"
#include "platform/CommandGuard.h"
#include "platform/MessageBoxes.h"
#include "platform/WindowParts.h"

#include <QToolButton>

TfrmCustomer::TfrmCustomer(QSqlDatabase db, QWidget *parent)
    : ClassBookWindow(std::move(db),
                      {&CustomerBook(), QStringLiteral("客户"), QStringLiteral("客户分类"),
                       QStringLiteral("可输入: 名称或电话. 如果有多个条件, 请使用空格分隔."),
                       QStringLiteral("tvcustomer"), &LoadCustomerClassTree, QStringLiteral("sbAddGuige"),
                       QStringLiteral("sbdeleteGuige")},
                      parent)
{
    QToolButton *statement = TextButton(QStringLiteral("对账单"), QStringLiteral("账"), QColor(0x8d, 0x5a, 0x2b),
                                        QStringLiteral("客户对账单"));
    statement->setObjectName(QStringLiteral("sbstatement"));
    connect(statement, &QToolButton::clicked, this, Guarded(this, [this] { OpenStatement(); }));
    addListCommand(statement);
}

void TfrmCustomer::OpenStatement()
{
    const QString name = CurrentMemberName();
    if (name.isEmpty()) {
        ShowInformation(QStringLiteral("请先在客户名单中选择一个客户。"), AppTexts::MessageTitle, this);
        return;
    }
    if (!OpenCustomerStatementWindow(m_db, name))
        ShowInformation(QStringLiteral("【对账单】功能尚未开放，暂时不能使用。"), AppTexts::MessageTitle, this);
}

std::unique_ptr<QDialog> TfrmCustomer::makeClassDialog(int id, const QString &name)
{
    return std::make_unique<TfrmAddCustomerClass>(m_db, id, name, this);
}

std::unique_ptr<QDialog> TfrmCustomer::makeMemberDialog(int classId, int memberId)
{
    return std::make_unique<TfrmModCustomer>(m_db, classId, memberId, this);
}
