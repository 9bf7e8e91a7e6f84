#include "core/MaterialKinds.h"

#include "core/SqlUtil.h"

const QStringList &MaterialKinds()
{
    using namespace MaterialKind;
    static const QStringList kinds = {Copper, TinnedCopper, Aluminium, Xlpe, Pvc,       PvcSheath,
                                      Pe,     Lszh,         Filler,    Tape, SteelTape, SteelWire};
    return kinds;
}

bool IsMetalKind(const QString &kind)
{
    return kind == MaterialKind::Copper || kind == MaterialKind::TinnedCopper || kind == MaterialKind::Aluminium;
}

QString GuessMaterialKind(const QString &name, const QString &fullName)
{
    using namespace MaterialKind;
    const QString text = name + QLatin1Char(' ') + fullName;
    const auto has = [&](std::initializer_list<const char *> words) {
        for (const char *w : words)
            if (text.contains(QString::fromUtf8(w), Qt::CaseInsensitive))
                return true;
        return false;
    };
    QStringList found;
    if (has({"镀锡铜"}))
        found << TinnedCopper;
    else if (has({"铜"}))
        found << Copper;
    if (has({"铝"}))
        found << Aluminium;
    // Compounds: the most particular name first, "交联聚乙烯" also reads "聚乙烯".
    if (has({"交联", "XLPE"}))
        found << Xlpe;
    else if (has({"无卤", "LSZH"}))
        found << Lszh;
    else if (has({"PVC", "聚氯乙烯"}))
        found << (has({"护套"}) ? PvcSheath : Pvc);
    else if (has({"聚乙烯"}))
        found << Pe;
    if (has({"钢带"}))
        found << SteelTape;
    if (has({"钢丝"}))
        found << SteelWire;
    if (has({"填充"}))
        found << Filler;
    if (has({"包带", "聚酯带", "无纺布"}))
        found << Tape;
    return found.size() == 1 ? found.first() : QString();
}

void FillPlainMaterialKinds(const QSqlDatabase &db)
{
    DbTransaction transaction(db);
    for (QSqlQuery q = RunSql(db, QStringLiteral("select FItemID,FName,FAllName from cqmaterial where FParentID<>0 and "
                                                 "coalesce(FKind,'')=''"));
         q.next();) {
        const QString kind = GuessMaterialKind(q.value(1).toString(), q.value(2).toString());
        if (!kind.isEmpty())
            RunSql(db, QStringLiteral("update cqmaterial set FKind=? where FItemID=?"), {kind, q.value(0)});
    }
    transaction.commit();
}
