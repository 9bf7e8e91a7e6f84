// The shared grid routines on a real data file: laying a grid out from the
// settings rows and filling it from a query, and exporting it.

#include "core/FillGridFromQuery.h"
#include "core/SqlUtil.h"
#include "core/uniFunction.h"
#include "platform/ExportGridToExcel.h"
#include "platform/MessageBoxes.h"
#include "platform/Spreadsheet.h"
#include "platform/StringGrid.h"
#include "support/TestDataFile.h"

#include <QDesktopServices>
#include <QtTest>

class OpenedFiles : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestGridRoutines : public QObject {
    Q_OBJECT

private:
    // The material list of one class, as the material window asks for it.
    void fillMaterials(TestDataFile &data, GridCells &grid, int classId)
    {
        const QString fields = GridSettingList(data.db(), QStringLiteral("cqmaterial"), QStringLiteral("ffieldname"));
        QSqlQuery q = RunSql(data.db(),
                             QStringLiteral("select %1 from cqmaterial where FParentID<>0 and fhide=0 and FParentID=? "
                                            "order by findex,fitemid asc")
                                 .arg(fields),
                             {classId});
        FillGridFromQuery(data.db(), grid, q, QStringLiteral("cqmaterial"));
    }

    void addMaterials(TestDataFile &data)
    {
        RunSql(data.db(),
               QStringLiteral("insert into cqmaterial(FItemID,FParentID,FName,FHide,FIndex) values(1,0,'导体',0,1)"));
        RunSql(data.db(),
               QStringLiteral("insert into cqmaterial(FItemID,FParentID,FName,FAllName,FPrice,FUnit,FHide,FIndex) "
                              "values(2,1,'铜','电解铜',68.5,'公斤',0,1)"));
        RunSql(data.db(), QStringLiteral("insert into cqmaterial(FItemID,FParentID,FName,FPrice,FHide,FIndex) "
                                         "values(3,1,'铝',19,0,2)"));
    }

private slots:
    void fillLaysOutAndFills()
    {
        TestDataFile data;
        addMaterials(data);
        GridCells grid;
        grid.setRowCount(5);  // whatever was there goes
        grid.setCell(1, 5, QStringLiteral("old"));
        fillMaterials(data, grid, 1);

        QCOMPARE(grid.columnCount(), 9);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.cell(1, 0), QStringLiteral("编号"));
        QCOMPARE(grid.cell(4, 0), QStringLiteral("材料价格"));
        QCOMPARE(grid.columnWidth(3), 110);
        QCOMPARE(grid.headerHint(4), QStringLiteral("直接输入单价，输入完毕，回车确认"));
        QCOMPARE(grid.cell(0, 2), QStringLiteral("2"));
        QCOMPARE(grid.cell(1, 1), QStringLiteral("2"));
        QCOMPARE(grid.cell(2, 1), QStringLiteral("电解铜"));
        QCOMPARE(grid.cell(3, 2), QStringLiteral("铝"));
        QCOMPARE(grid.cell(4, 1), QStringLiteral("68.5"));
        QCOMPARE(grid.cell(2, 2), QString());  // null
        QVERIFY(grid.alignment(4, 1) & Qt::AlignRight);
        QVERIFY(grid.alignment(5, 1) & Qt::AlignHCenter);
        QVERIFY(grid.alignment(3, 1) & Qt::AlignLeft);
    }

    // Each stored type shows as the driver's value does, on every row (the
    // first row comes to the fill already read by the driver); a query read
    // from before the fill is filled from where it stands.
    void fillShowsValuesAsTheDriverGivesThem()
    {
        TestDataFile data;
        QSqlDatabase db = data.db();
        RunSql(db, QStringLiteral("create table fillcheck(k integer, v)"));
        const QVariantList values{QStringLiteral("电力电缆 YJV-3×240"),
                                  QString(),
                                  qlonglong(-9007199254740993LL),
                                  0.1 + 0.2,
                                  1e21,
                                  -0.0,
                                  68.5,
                                  1.0 / 3,
                                  QVariant(),
                                  QByteArray("blob 字节")};
        for (int i = 0; i < values.size(); ++i)
            RunSql(db, QStringLiteral("insert into fillcheck values(?,?)"), {i, values.at(i)});
        for (const char *f : {"k", "v"})
            RunSql(db,
                   QStringLiteral("insert into picxGridsetting(ftablename,ffieldname,fshowname,fwidth,falign,findex,"
                                  "fhide) values('fillcheck',?,?,60,-1,?,0)"),
                   {QString::fromLatin1(f), QString::fromLatin1(f), f[0] == 'k' ? 1 : 2});
        const QString sql = QStringLiteral("select k, v from fillcheck order by k");
        QStringList expected;
        for (QSqlQuery q = RunSql(db, sql); q.next();)
            expected << q.value(1).toString();

        GridCells grid;
        QSqlQuery q = RunSql(db, sql);
        FillGridFromQuery(db, grid, q, QStringLiteral("fillcheck"));
        QVERIFY(!q.isActive());  // read from its statement and finished
        QCOMPARE(grid.rowCount(), int(values.size()));
        for (int row = 1; row <= grid.rowCount(); ++row) {
            QCOMPARE(grid.cell(0, row), QString::number(row));
            QCOMPARE(grid.cell(1, row), QString::number(row - 1));
            QCOMPARE(grid.cell(2, row), expected.at(row - 1));
        }

        QSqlQuery read = RunSql(db, sql);
        QVERIFY(read.next());
        FillGridFromQuery(db, grid, read, QStringLiteral("fillcheck"));
        QCOMPARE(grid.rowCount(), int(values.size()) - 1);
        QCOMPARE(grid.cell(2, 1), expected.at(1));
        QCOMPARE(grid.cell(2, grid.rowCount()), expected.last());
    }

    void emptyResultLeavesOneEmptyRow()
    {
        TestDataFile data;
        GridCells grid;
        fillMaterials(data, grid, 99);
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.cell(3, 1), QString());
        QCOMPARE(grid.cell(3, 0), QStringLiteral("材料简称"));
    }

    void headersWithCommasKeepTheirColumns()
    {
        TestDataFile data;
        addMaterials(data);
        RunSql(data.db(), QStringLiteral("update picxGridsetting set fshowname='名称,简称' "
                                         "where ftablename='cqmaterial' and ffieldname='FName'"));
        GridCells grid;
        fillMaterials(data, grid, 1);
        QCOMPARE(grid.columnCount(), 9);
        QCOMPARE(grid.cell(3, 0), QStringLiteral("名称,简称"));
        QCOMPARE(grid.cell(4, 0), QStringLiteral("材料价格"));
    }

    void badWidthEndsTheFill()
    {
        TestDataFile data;
        RunSql(data.db(), QStringLiteral("update picxGridsetting set fwidth='wide' where ftablename='cqmaterial'"));
        GridCells grid;
        QVERIFY_THROWS_EXCEPTION(DbError, fillMaterials(data, grid, 1));
    }

    void exportWritesAsksAndOpens()
    {
        TestDataFile data;
        addMaterials(data);
        StringGrid grid;
        fillMaterials(data, grid.cells(), 1);
        OpenedFiles opened;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        MessageBoxHook boxes;

        const QString base = data.path(QStringLiteral("原材料"));
        QVERIFY(ExportGridToExcel(grid, {base, QStringLiteral("原材料")}));
        const QString file = base + QStringLiteral(".xlsx");
        QCOMPARE(SpreadsheetSheetNames(file), QStringList{QStringLiteral("原材料")});
        QCOMPARE(ReadSpreadsheetSheet(file, 0).at(1).at(3), QStringLiteral("铜"));
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(file)});
        QVERIFY(boxes.shown().isEmpty());

        // An existing file: No keeps it, Yes replaces it.
        grid.cells().setCell(3, 1, QStringLiteral("紫铜"));
        boxes.answerNext(QMessageBox::No);
        QVERIFY(ExportGridToExcel(grid, {file, QStringLiteral("原材料")}));
        QCOMPARE(boxes.lastText(), QStringLiteral("File %1 文件已经存在，是否覆盖文件 ?").arg(file));
        QCOMPARE(ReadSpreadsheetSheet(file, 0).at(1).at(3), QStringLiteral("铜"));
        boxes.answerNext(QMessageBox::Yes);
        QVERIFY(ExportGridToExcel(grid, {file, QStringLiteral("原材料")}));
        QCOMPARE(ReadSpreadsheetSheet(file, 0).at(1).at(3), QStringLiteral("紫铜"));
        QCOMPARE(opened.urls.size(), 2);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
};

QTEST_MAIN(TestGridRoutines)
#include "test_grid_routines.moc"
