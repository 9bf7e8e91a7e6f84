#include "core/LoginCheck.h"

#include "core/Password.h"
#include "core/uniFunction.h"
#include "platform/Gbk.h"

bool PasswordMatches(const QSqlDatabase &db, const QString &typed)
{
    const QString stored = LookupValue(db, QStringLiteral("pisysparameter"), QStringLiteral("fparameter"),
                                       QStringLiteral(" where fname=?"), {QStringLiteral("密码")});
    return PasswordDigest(typed) == stored;
}

int UserPanelWidth(const QString &userName) { return 8 * int(ToGbk(userName).size()); }
