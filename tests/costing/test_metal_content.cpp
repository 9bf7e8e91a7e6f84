// A product's metal content K: the quota lines of materials of the metal's
// kind in the chosen consumption column, tinned copper counted as copper,
// other materials and the waste rate left out.
#include "core/SqlUtil.h"
#include "costing/MetalContent.h"
#include "support/TestDataFile.h"

#include <QTest>

namespace {
// Copper 160 + tinned copper 8 (both copper), aluminium 30, PVC 300 kg/km in
// the actual column; the national standard column holds other figures.
void addCable(const QSqlDatabase &db)
{
    RunSql(db, "insert into cqmaterial(FItemID,FParentID,FName,FPrice,FKind) values(1,0,'铜杆',72,'铜'),"
               "(2,0,'镀锡铜丝',80,'镀锡铜'),(3,0,'铝杆',20,'铝'),(4,0,'PVC',9.8,'PVC'),(5,0,'无类别铜',70,'')");
    RunSql(db, "insert into cqproduct(FModelID,FXinghao,FGuige) values(7,'YJV','3*95'),(8,'VV','1*1'),"
               "(9,'YJLV','4*120')");
    RunSql(db, "insert into cqconsume(FModelID,FEntryID,FMaterialID,FGB,FConsume,FWasteRate) values"
               "(7,1,1,150,160,5),(7,2,2,7,8,5),(7,3,4,280,300,5),(7,4,5,99,99,0),(9,1,3,1000,1036,2),(9,2,1,10,20,0)");
}

TSysParas params(const QString &column = "2")
{
    TSysParas p;
    p.ConsumptionColumn = column;
    return p;
}
}  // namespace

class TestMetalContent : public QObject {
    Q_OBJECT
private slots:
    void content_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("copper");
        QTest::addColumn<double>("aluminium");
        // 160 + 8; a material without a kind is no metal even when its name says copper.
        QTest::newRow("copper and tinned copper") << "YJV"
                                                  << "3*95"
                                                  << "2" << 168.0 << 0.0;
        QTest::newRow("national standard column") << "YJV"
                                                  << "3*95"
                                                  << "1" << 157.0 << 0.0;
        QTest::newRow("aluminium cable") << "YJLV"
                                         << "4*120"
                                         << "2" << 20.0 << 1036.0;
        QTest::newRow("empty quota") << "VV"
                                     << "1*1"
                                     << "2" << 0.0 << 0.0;
        QTest::newRow("found trimmed, any case") << " yjv "
                                                 << "3*95 "
                                                 << "2" << 168.0 << 0.0;
    }
    void content()
    {
        QFETCH(QString, model);
        QFETCH(QString, spec);
        QFETCH(QString, column);
        QFETCH(double, copper);
        QFETCH(double, aluminium);
        TestDataFile f;
        addCable(f.db());
        QCOMPARE(MetalContent(f.db(), model, spec, Metal::Copper, params(column)), copper);
        QCOMPARE(MetalContent(f.db(), model, spec, Metal::Aluminium, params(column)), aluminium);
    }

    void unknownProductHasNone()
    {
        TestDataFile f;
        addCable(f.db());
        QVERIFY(!MetalContent(f.db(), "YJV", "3*240", Metal::Copper, params()));
        QVERIFY(!MainMetal(f.db(), "YJV", "3*240", params()));
        QCOMPARE(MetalContentHint(f.db(), "YJV", "3*240", params()), QString());
    }

    void mainMetalAndHint()
    {
        TestDataFile f;
        addCable(f.db());
        QCOMPARE(MainMetal(f.db(), "YJV", "3*95", params()), Metal::Copper);
        QCOMPARE(MainMetal(f.db(), "YJLV", "4*120", params()), Metal::Aluminium);
        QVERIFY(!MainMetal(f.db(), "VV", "1*1", params()));
        QCOMPARE(MetalContentHint(f.db(), "YJV", "3*95", params()), QStringLiteral("金属含量：铜 168.0 kg/km"));
        QCOMPARE(MetalContentHint(f.db(), "YJLV", "4*120", params()),
                 QStringLiteral("金属含量：铜 20.0 kg/km，铝 1036.0 kg/km"));
        QCOMPARE(MetalContentHint(f.db(), "VV", "1*1", params()), QStringLiteral("金属含量：无"));
    }

    void badConsumptionSettingIsAnError()
    {
        TestDataFile f;
        addCable(f.db());
        QVERIFY_THROWS_EXCEPTION(DbError, MetalContent(f.db(), 7, Metal::Copper, params("6")));
    }
};

QTEST_GUILESS_MAIN(TestMetalContent)
#include "test_metal_content.moc"
