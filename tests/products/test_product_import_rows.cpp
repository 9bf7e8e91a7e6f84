#include "core/SqlUtil.h"
#include "products/ProductImportRows.h"
#include "support/TestDataFile.h"
#include "support/TestStatements.h"

#include <QTest>

class TestProductImportRows : public QObject {
    Q_OBJECT
private slots:
    void dropBlankRowsAndColumns_data()
    {
        QTest::addColumn<CellTable>("sheet");
        QTest::addColumn<CellTable>("grid");
        QTest::newRow("blank row and column between data")
            << CellTable{{"电缆", "", "YJV", "3*4", "米"}, {"", " ", "", "", ""}, {"电缆", "", "VV", "3*6"}}
            << CellTable{{"电缆", "YJV", "3*4", "米"}, {"电缆", "VV", "3*6", ""}};
        QTest::newRow("leading blank rows and columns")
            << CellTable{{}, {"", "", ""}, {"", "a", "b"}} << CellTable{{"a", "b"}};
        QTest::newRow("nothing but blanks") << CellTable{{"", " "}, {}} << CellTable{{""}};
        QTest::newRow("empty sheet") << CellTable{} << CellTable{{""}};
    }
    void dropBlankRowsAndColumns()
    {
        QFETCH(CellTable, sheet);
        QFETCH(CellTable, grid);
        DropBlankRowsAndColumns(sheet);
        QCOMPARE(sheet, grid);
    }

    void oneExistingProductBlocksTheImport()
    {
        TestDataFile f;
        RunSql(f.db(),
               "insert into cqproduct(FModelID,FClassID,FName,FXinghao,FGuige,FIndex) values(5,1,'x','yjv','3X4',3)");
        const CellTable rows = {{"电缆", "VV", "3*6", "米"},
                                {"电缆", "YJV", "3x4", "米"},
                                {" ", "KVV", "4*1.5", "米"},
                                {"电缆", "VV", "3*6", "米"}};  // twice in the sheet is fine
        QCOMPARE(ImportRowProblems(f.db(), rows), (QList<bool>{false, true, true, false}));
    }

    void importAllInOrder()
    {
        TestDataFile f;
        RunSql(f.db(), "insert into cqproduct(FModelID,FClassID,FIndex) values(5,1,3),(6,2,9)");
        QList<int> progress;
        const int n = ImportProducts(f.db(), 2, {{" 电缆 ", "VV", "3*6", "米"}, {"电缆", "O'K", "1"}},
                                     [&](int done, int) { progress << done; });
        QCOMPARE(n, 2);
        QCOMPARE(progress, (QList<int>{1, 2}));
        QCOMPARE(JoinedRows(f.db(), "select FModelID, FName, FXinghao, FUnit, FIndex, FHide from cqproduct "
                                    "where FClassID=2 and FModelID>6 order by FModelID"),
                 QString("7:电缆:VV:米:10:0,8:电缆:O'K::11:0"));
        // Prices and weight blank, as for a product typed in without them (not 0).
        QCOMPARE(f.value("select count(*) from cqproduct where FModelID>6 and coalesce(FFactoryPrice,FHongbenPrice,"
                         "FWeight,FSalePrice1,FSalePrice2,FSalePrice3,FSalePrice4,FSalePrice5) is null")
                     .toInt(),
                 2);
    }

    void failedImportChangesNothing()
    {
        TestDataFile f;
        RefuseWrites(f.db(), "refuse", "before insert on cqproduct", "new.FXinghao='BAD'");
        QVERIFY_THROWS_EXCEPTION(DbError, ImportProducts(f.db(), 1, {{"a", "OK", "1"}, {"b", "BAD", "2"}}));
        QCOMPARE(f.value("select count(*) from cqproduct").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProductImportRows)
#include "test_product_import_rows.moc"
