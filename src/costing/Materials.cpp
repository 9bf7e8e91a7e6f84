#include "costing/Materials.h"

#include "core/RowVersion.h"
#include "core/SqlUtil.h"
#include "core/uniFunction.h"
#include "platform/NumberFormat.h"

namespace {
const QString kTable = QStringLiteral("cqmaterial");

// The name is taken when a row of the same kind holds exactly this text; the
// database's comparison ignores letter case, the check does not.
bool nameTaken(const QSqlDatabase &db, const QString &kindCondition, const QString &name, int exceptId)
{
    QString sql =
        QStringLiteral("select FName from cqmaterial where ") + kindCondition + QStringLiteral(" and FName=?");
    QVariantList values{name};
    if (exceptId != 0) {
        sql += QStringLiteral(" and FItemID<>?");
        values << exceptId;
    }
    QSqlQuery q = RunSql(db, sql, values);
    return q.next() && q.value(0).toString() == name;
}
}  // namespace

CheckResult SaveMaterialClass(const QSqlDatabase &db, int id, const QString &typedName)
{
    const QString name = typedName.trimmed();
    if (name.isEmpty())
        return CheckResult::fail(QStringLiteral("必须输入【分类名称】！"));
    if (nameTaken(db, QStringLiteral("FParentID=0"), name, id))
        return CheckResult::fail(QStringLiteral("【分类名称】已经使用，请重新输入！"));
    if (id == 0) {
        DbTransaction t(db);
        const QString newId = NextMaxValue(db, kTable, QStringLiteral("FItemID"));
        const QString index = NextMaxValue(db, kTable, QStringLiteral("FIndex"), QStringLiteral(" where FParentID=0"));
        RunSql(db, QStringLiteral("insert into cqmaterial(FItemID,FParentID,FName,FHide,FIndex) values(?,0,?,0,?)"),
               {newId, name, index});
        t.commit();
    } else {
        RunSql(db, QStringLiteral("update cqmaterial set FName=? where FItemID=?"), {name, id});
    }
    return {};
}

CheckResult SaveMaterial(const QSqlDatabase &db, int id, const MaterialFields &typed)
{
    MaterialFields f = typed;
    for (QString *s : {&f.name, &f.price, &f.unit, &f.englishName, &f.density, &f.fullName, &f.memo, &f.kind})
        *s = s->trimmed();
    if (f.name.isEmpty())
        return CheckResult::fail(QStringLiteral("必须输入【材料简称】！"), int(MaterialField::Name));
    bool ok = false;
    const double price = ParseNumber(f.price, &ok);
    if (!ok)
        return CheckResult::fail(QStringLiteral("必须输入【价格】！"), int(MaterialField::Price));
    if (f.unit.isEmpty())
        return CheckResult::fail(QStringLiteral("必须输入【单位】！"), int(MaterialField::Unit));
    if (f.classId == 0)
        return CheckResult::fail(QStringLiteral("必须选择【原材料分类】！"), int(MaterialField::Class));
    if (nameTaken(db, QStringLiteral("FParentID<>0"), f.name, id))
        return CheckResult::fail(QStringLiteral("【材料简称】已经使用，请重新输入！"), int(MaterialField::Name));

    if (id == 0) {
        DbTransaction t(db);
        const QString newId = NextMaxValue(db, kTable, QStringLiteral("FItemID"));
        const QString index =
            NextMaxValue(db, kTable, QStringLiteral("FIndex"), QStringLiteral(" where FParentID=?"), {f.classId});
        RunSql(
            db,
            QStringLiteral("insert into cqmaterial(FItemID,FParentID,FName,FAllName,FEngName,FMidu,FUnit,FPrice,FMemo,"
                           "FHide,FIndex,FKind) values(?,?,?,?,?,?,?,?,?,0,?,?)"),
            {newId, f.classId, f.name, f.fullName, f.englishName, f.density, f.unit, price, f.memo, index, f.kind});
        t.commit();
    } else {
        DbTransaction t(db);
        if (!RaiseVersion(db, kTable, QStringLiteral("FItemID"), id, f.version))
            return CheckResult::fail(VersionTexts::RecordChanged);
        // A price changed here is not logged: the log follows the list.
        RunSql(db,
               QStringLiteral("update cqmaterial set FName=?,FAllName=?,FEngName=?,FMidu=?,FUnit=?,FPrice=?,FMemo=?,"
                              "FParentID=?,FKind=? where FItemID=?"),
               {f.name, f.fullName, f.englishName, f.density, f.unit, price, f.memo, f.classId, f.kind, id});
        t.commit();
    }
    return {};
}

MaterialFields LoadMaterial(const QSqlDatabase &db, int id)
{
    QSqlQuery q =
        RunSql(db,
               QStringLiteral("select FName,FPrice,FUnit,FEngName,FMidu,FAllName,FMemo,FParentID,FKind,FVersion "
                              "from cqmaterial where FItemID=?"),
               {id});
    MaterialFields f;
    if (q.next())
        f = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
             q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toInt(),
             q.value(8).toString(), q.value(9).toInt()};
    return f;
}

bool DeleteMaterialClass(const QSqlDatabase &db, int id)
{
    if (CountValues(db, kTable, QStringLiteral("FItemID"), QStringLiteral(" where FParentID=?"), {id}) > 0)
        return false;
    RunSql(db, QStringLiteral("delete from cqmaterial where FItemID=?"), {id});
    return true;
}

bool DeleteMaterial(const QSqlDatabase &db, int id)
{
    if (CountValues(db, QStringLiteral("cqrelate"), QStringLiteral("FClassID"), QStringLiteral(" where FMaterialID=?"),
                    {id}) > 0)
        return false;
    // Quota lines that use it: deleting it would drop it from every cost that
    // uses it without a word. Lines left behind by deleted products do not count.
    if (SqlScalar(db,
                  QStringLiteral("select count(*) from cqconsume c where c.FMaterialID=? and exists "
                                 "(select 1 from cqproduct p where p.FModelID=c.FModelID)"),
                  {id})
            .toInt() > 0)
        return false;
    RunSql(db, QStringLiteral("delete from cqmaterial where FItemID=?"), {id});
    return true;
}

PriceEdit ChangeMaterialPrice(const QSqlDatabase &db, int id, const QString &typed, const QString &userName,
                              const QDateTime &when, const QString &dateFormat)
{
    const QString old = LookupValue(db, kTable, QStringLiteral("FPrice"), QStringLiteral(" where FItemID=?"), {id});
    const QString name = LookupValue(db, kTable, QStringLiteral("FName"), QStringLiteral(" where FItemID=?"), {id});
    const QString text = typed.trimmed();
    bool ok = false;
    const double price = ParseNumber(text, &ok);
    if (!ok || price < 0)
        return {false, old};
    DbTransaction t(db);
    RunSql(db, QStringLiteral("update cqmaterial set FPrice=?, FVersion=FVersion+1 where FItemID=?"), {price, id});
    RunSql(db,
           QStringLiteral(
               "insert into cqchangeprice(finterid,ftime,fuser,fmatname,foldprice,fnewprice) values(?,?,?,?,?,?)"),
           {NextMaxValue(db, QStringLiteral("cqchangeprice"), QStringLiteral("finterid")),
            when.toString(dateFormat + QStringLiteral(" HH:mm:ss")), userName, name, old, text});
    t.commit();
    return {true, old};
}

QSqlQuery MaterialsOfClass(const QSqlDatabase &db, int classId)
{
    return RunSql(db,
                  QStringLiteral("select %1 from cqmaterial where FParentID<>0 and fhide=0 and FParentID=? "
                                 "order by findex,fitemid asc")
                      .arg(GridFieldList(db, QStringLiteral("cqmaterial"))),
                  {classId});
}
