#include "cli/CliConstruct.h"

#include "core/SqlUtil.h"
#include "costing/ConstructionQuota.h"
#include "costing/StructuralCost.h"

int RunConstruct(const QStringList &arguments, const std::function<QSqlDatabase()> &connect, QTextStream &out,
                 QTextStream &err)
{
    QStringList args = arguments;
    const bool write = args.removeAll(QStringLiteral("--write")) > 0;
    if (args.size() != 2)
        throw AppError(QStringLiteral("用法: tandrel-cli construct MODEL SPEC [--write]"));
    const CableLayout layout = LayOutCable(args.at(0), args.at(1));
    if (!layout.ok()) {
        err << layout.error << Qt::endl;
        return 2;
    }
    qlonglong product = 0;
    QSqlDatabase db;
    if (write) {
        db = connect();
        product = FindProduct(db, args.at(0), args.at(1));
        if (product == 0)
            throw AppError(QStringLiteral("产品目录中没有 %1 %2").arg(args.at(0), args.at(1)));
    }
    for (const auto &[material, mass] : MassByMaterial(layout))
        out << material << '\t' << QString::number(mass, 'f', 1) << Qt::endl;
    out << QStringLiteral("外径") << '\t' << QString::number(layout.diameter, 'f', 1) << Qt::endl;
    if (write) {
        const QuotaProposal proposal = ProposeQuota(db, layout);
        ReplaceQuota(db, int(product), proposal);
        if (!proposal.unmapped.isEmpty())
            err << QStringLiteral("没有对应原材料（未写入）：") << proposal.unmapped.join(QStringLiteral("、"))
                << Qt::endl;
    }
    return 0;
}
