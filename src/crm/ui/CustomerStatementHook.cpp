#include "crm/ui/CustomerStatementHook.h"

namespace {
CustomerStatementOpener &installed()
{
    static CustomerStatementOpener opener;
    return opener;
}
}  // namespace

void SetCustomerStatementOpener(CustomerStatementOpener opener) { installed() = std::move(opener); }

bool OpenCustomerStatementWindow(const QSqlDatabase &db, const QString &customer)
{
    if (!installed())
        return false;
    installed()(db, customer);
    return true;
}
