#include "core/SqlUtil.h"
#include "costing/QuotaLines.h"
#include "support/TestDataFile.h"
#include "support/TestStatements.h"

#include <QTest>

namespace {
void addMaterials(const QSqlDatabase &db)
{
    RunSql(db, "insert into cqmaterial(FItemID,FParentID,FName,FPrice) values(1,0,'c',0),(2,1,'铜',60),(3,1,'PVC',9),"
               "(4,1,'钢带',6)");
}

QuotaLineFields line(int material, const QString &name, const QString &consume)
{
    QuotaLineFields f;
    f.materialId = material;
    f.materialName = name;
    f.consume = consume;
    return f;
}
}  // namespace

class TestQuotaLines : public QObject {
    Q_OBJECT
private slots:
    void onlyActualQuantityGiven()
    {
        TestDataFile f;
        addMaterials(f.db());
        int entry = 0;
        QVERIFY(SaveQuotaLine(f.db(), 7, 0, line(2, "铜", "850"), &entry).ok());
        QCOMPARE(entry, 1);
        QCOMPARE(JoinedRows(f.db(),
                            "select FGB, FConsume2, FConsume3, FConsume4, FWasteRate, FConsumeUnit from cqconsume", {},
                            "/"),
                 QString("0/0/0/0/0/公斤/公里"));
        QCOMPARE(LoadConsumptionRows(f.db(), 7).first().mid(0, 6), (QStringList{"7", "1", "2", "铜", "0", "850"}));
    }

    void checks_data()
    {
        QTest::addColumn<int>("material");
        QTest::addColumn<QString>("consume");
        QTest::addColumn<QString>("gb");
        QTest::addColumn<QString>("waste");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        // clang-format off
        QTest::newRow("material first") << 0 << "" << "x" << "" << "必须输入【原材料】！" << int(QuotaField::Material);
        QTest::newRow("actual required") << 3 << " " << "x" << "" << "必须输入【实际定额】！" << int(QuotaField::Consume);
        QTest::newRow("actual malformed") << 3 << "1..2" << "x" << "" << "【实际定额】输入错误！" << int(QuotaField::Consume);
        QTest::newRow("national malformed") << 3 << "1" << "x" << "" << "【国标定额】输入错误！" << int(QuotaField::GB);
        QTest::newRow("waste malformed") << 3 << "1" << "" << "5%" << "【损耗率(%)】输入错误！" << int(QuotaField::WasteRate);
        QTest::newRow("duplicate material") << 2 << "1" << "" << "" << "【铜】在消耗定额中已经存在，不允许重复！"
                                            << int(QuotaField::Material);
        // clang-format on
    }
    void checks()
    {
        QFETCH(int, material);
        QFETCH(QString, consume);
        QFETCH(QString, gb);
        QFETCH(QString, waste);
        QFETCH(QString, message);
        QFETCH(int, field);
        TestDataFile f;
        addMaterials(f.db());
        QVERIFY(SaveQuotaLine(f.db(), 7, 0, line(2, "铜", "850"), nullptr).ok());
        QuotaLineFields l = line(material, material == 2 ? "铜" : "PVC", consume);
        l.gb = gb;
        l.wasteRate = waste;
        const CheckResult r = SaveQuotaLine(f.db(), 7, 0, l, nullptr);
        QCOMPARE(r.message, message);
        QCOMPARE(r.field, field);
        QCOMPARE(QuotaLineCount(f.db(), 7), 1);
    }

    void editRefusesAnotherLinesMaterial()
    {
        TestDataFile f;
        addMaterials(f.db());
        SaveQuotaLine(f.db(), 7, 0, line(2, "铜", "850"), nullptr);
        SaveQuotaLine(f.db(), 7, 0, line(3, "PVC", "300"), nullptr);
        QCOMPARE(SaveQuotaLine(f.db(), 7, 2, line(2, "铜", "300"), nullptr).message,
                 QString("【铜】在消耗定额中已经存在，不允许重复！"));
        QVERIFY(SaveQuotaLine(f.db(), 7, 2, line(3, "PVC", "310"), nullptr).ok());  // its own material
        QCOMPARE(LoadQuotaLine(f.db(), 7, 2).consume, QString("310"));
        QVERIFY(SaveQuotaLine(f.db(), 7, 2, line(4, "钢带", "5"), nullptr).ok());
        QCOMPARE(LoadQuotaLine(f.db(), 7, 2).materialName, QString("钢带"));
        // The same material in another product is fine.
        QVERIFY(SaveQuotaLine(f.db(), 8, 0, line(2, "铜", "1"), nullptr).ok());
    }

    void deletedMaterialIsNotListed()
    {
        TestDataFile f;
        addMaterials(f.db());
        SaveQuotaLine(f.db(), 7, 0, line(2, "铜", "850"), nullptr);
        SaveQuotaLine(f.db(), 7, 0, line(3, "PVC", "300"), nullptr);
        RunSql(f.db(), "delete from cqmaterial where FItemID=2");
        QCOMPARE(LoadConsumptionRows(f.db(), 7).size(), 1);
        QCOMPARE(QuotaLineCount(f.db(), 7), 2);
    }

    void pasteKeepsLineNumbersAndGaps()
    {
        TestDataFile f;
        addMaterials(f.db());
        for (int m : {2, 3, 4})
            SaveQuotaLine(f.db(), 7, 0, line(m, "", QString::number(m * 10)), nullptr);
        DeleteQuotaLine(f.db(), 7, 2);
        SaveQuotaLine(f.db(), 8, 0, line(2, "铜", "1"), nullptr);
        PasteQuota(f.db(), 7, 8);
        const QList<QStringList> rows = LoadConsumptionRows(f.db(), 8);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).at(1), QString("1"));
        QCOMPARE(rows.at(1).at(1), QString("3"));
        QCOMPARE(rows.at(1).at(5), QString("40"));
        QCOMPARE(QuotaLineCount(f.db(), 7), 2);  // the source stays
        PasteQuota(f.db(), 9, 8);                // from a product without lines: the target is emptied
        QCOMPARE(QuotaLineCount(f.db(), 8), 0);
    }
};

QTEST_GUILESS_MAIN(TestQuotaLines)
#include "test_quota_lines.moc"
