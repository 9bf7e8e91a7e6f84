// Filling template cells: references to fields and variables, formats, the
// date and time, sum expressions and page numbers.
#include "ReportTestUtil.h"
#include "report/run/ReportRunTime.h"
#include "report/run/SqlReportDataset.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One record of every kind of field, in an in-memory database.
class Fixture {
public:
    Fixture()
    {
        m_db = QSqlDatabase::addDatabase("QSQLITE", "runtime-test");
        m_db.setDatabaseName(":memory:");
        m_db.open();
        QSqlQuery q(m_db);
        q.exec("create table t(name text, price real, qty integer, textnum text, textabc text, nul real, pic blob)");
        q.prepare("insert into t values('电缆', 1234.5, 3, '1234.5', 'abc', null, ?)");
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        q.addBindValue(png);
        q.exec();
        QSqlQuery rows(m_db);
        rows.exec("select * from t");
        dataset = std::make_unique<TSqlReportDataset>(rows);
    }
    ~Fixture()
    {
        dataset.reset();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("runtime-test");
    }
    std::unique_ptr<TSqlReportDataset> dataset;

private:
    QSqlDatabase m_db;
};

QString fill(TReportRunTime &run, const QString &text, const QString &format, TReportDataset *detail)
{
    TReportCell source;
    source.CellWidth = 200;
    source.CellText = text;
    source.DisplayFormat = format;
    TReportLine line;
    TReportCell *cell = line.AppendCell();
    run.FillCell(source, *cell, detail, false);
    return cell->CellText;
}
}  // namespace

class TestReportRunTime : public QObject {
    Q_OBJECT
private slots:
    void references_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("field");
        // clang-format off
        QTest::newRow("detail field") << "#VQ.产品名称" << "VQ" << "产品名称";
        QTest::newRow("blanks and further dots dropped") << "@ v q\t. a.b c" << "VQ" << "abc";
        QTest::newRow("no dot") << "#abc" << "ABC" << "";
        // clang-format on
    }
    void references()
    {
        QFETCH(QString, text);
        QFETCH(QString, dataset);
        QFETCH(QString, field);
        const TFieldReference ref = ParseFieldReference(text);
        QCOMPARE(ref.dataset, dataset);
        QCOMPARE(ref.field, field);
    }

    void fillCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("result");
        // clang-format off
        QTest::newRow("text field") << "#VQ.name" << "" << "电缆";
        QTest::newRow("field names ignore case") << "#VQ.NAME" << "" << "电缆";
        QTest::newRow("number in general form") << "#VQ.price" << "" << "1234.5";
        QTest::newRow("number with a format") << "#VQ.price" << "0,.00" << "1,234.50";
        QTest::newRow("integer with a format") << "#VQ.qty" << "0.00" << "3.00";
        QTest::newRow("text holding a number, formatted") << "#VQ.textnum" << "0,.00" << "1,234.50";
        QTest::newRow("text that is no number") << "#VQ.textabc" << "0,.00" << "abc";
        QTest::newRow("null with a format") << "#VQ.nul" << "0.00" << "";
        QTest::newRow("null without a format") << "#VQ.nul" << "" << "";
        QTest::newRow("# reads the detail whatever its name") << "#OTHER.name" << "" << "电缆";
        QTest::newRow("@ reads a registered dataset") << "@vq.name" << "" << "电缆";
        QTest::newRow("variable") << "`客户" << "" << "某某电缆厂";
        QTest::newRow("variable name with a trailing blank") << "`客户 " << "" << "";
        QTest::newRow("variable not set") << "`没有" << "" << "";
        QTest::newRow("variable named DATE wins over the function") << "`Date" << "" << "昨天";
        QTest::newRow("SUMMARY passes unchanged") << "`SUMMARY" << "" << "`SUMMARY";
        QTest::newRow("sum left for the page writer") << "`SumPage(3)" << "" << "`SumPage(3)";
        QTest::newRow("page number left for the page writer") << "`PageNum/" << "" << "`PageNum/";
        QTest::newRow("plain text") << "合计：" << "0.00" << "合计：";
        // clang-format on
    }
    void fillCell()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, result);
        Fixture f;
        TReportRunTime run{QString()};  // no page files are written
        run.AddDataset("vq", f.dataset.get());
        run.SetVarValue("客户", "某某电缆厂");
        run.SetVarValue("date", "昨天");
        QCOMPARE(fill(run, text, format, f.dataset.get()), result);
    }

    void missingDatasetOrFieldStopsTheRun()
    {
        Fixture f;
        TReportRunTime run{QString()};  // no page files are written
        run.AddDataset("VQ", f.dataset.get());
        QVERIFY_THROWS_EXCEPTION(ReportError, fill(run, "@XX.name", "", f.dataset.get()));
        QVERIFY_THROWS_EXCEPTION(ReportError, fill(run, "#VQ.nosuchfield", "", f.dataset.get()));
    }

    void lastRegistrationWins()
    {
        Fixture f;
        TReportRunTime run{QString()};  // no page files are written
        TSqlReportDataset *none = nullptr;
        run.AddDataset("VQ", none);
        run.AddDataset("VQ", f.dataset.get());
        QCOMPARE(fill(run, "@VQ.name", "", nullptr), QString("电缆"));
        QCOMPARE(ReportPickerLists().FieldNames.first(), QString("name"));
    }

    void pictureField()
    {
        Fixture f;
        TReportRunTime run{QString()};  // no page files are written
        TReportCell source;
        source.CellWidth = 100;
        source.CellText = "#VQ.pic";
        TReportLine line;
        TReportCell *cell = line.AppendCell();
        run.FillCell(source, *cell, f.dataset.get(), false);
        QVERIFY(cell->HasPicture);
        QCOMPARE(cell->Picture.size(), QSize(4, 2));
        QCOMPARE(cell->CellText, QString());
    }

    void copiesLayoutAndSharesPicture()
    {
        TReportRunTime run{QString()};  // no page files are written
        TReportCell source;
        source.CellLeft = 33;
        source.CellWidth = 150;
        source.TextMargin = 7;
        source.BottomLineWidth = 2;
        source.Diagonal = 0x100;
        source.BackColor = 0xE4E4E4;
        source.HorzAlign = 1;
        source.ReadOnly = true;
        source.HeightFloor = 99;
        source.DisplayFormat = "0.00";
        source.LogFont = MakeLogFont("宋体", 9);
        source.Picture = QImage(3, 3, QImage::Format_RGB32);
        source.HasPicture = true;
        source.CellText = "text";
        TReportLine line;
        TReportCell *cell = line.AppendCell();
        run.FillCell(source, *cell, nullptr, true);
        QCOMPARE(cell->CellText, QString());  // blank row
        QCOMPARE(cell->CellLeft, 33);
        QCOMPARE(cell->TextMargin, 7);
        QCOMPARE(cell->BottomLineWidth, 2);
        QCOMPARE(cell->Diagonal, 0x100);
        QCOMPARE(cell->BackColor, TColorRef(0xE4E4E4));
        QCOMPARE(cell->HorzAlign, 1);
        QVERIFY(!cell->ReadOnly);
        QCOMPARE(cell->HeightFloor, 0);
        QCOMPARE(cell->DisplayFormat, QString("0.00"));
        QCOMPARE(cell->LogFont, source.LogFont);
        QVERIFY(cell->Picture.cacheKey() == source.Picture.cacheKey());  // shared, not copied
        QCOMPARE(cell->MinHeight, LineMetricsOfLogFont(source.LogFont).height + 1 + 2 + 2);
    }

    void dateAndTime()
    {
        TReportRunTime run{QString()};  // no page files are written
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        QCOMPARE(fill(run, "`date", "", nullptr), today);  // printed dates read year-month-day
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(fill(run, "`Time", "", nullptr)).hasMatch());
        QVERIFY(fill(run, "`DATETIME", "", nullptr).startsWith(today + " "));
    }

    void variables()
    {
        TReportRunTime run{QString()};  // no page files are written
        run.SetVarValue("客户", "A");
        run.SetVarValue("total", "1");
        run.SetVarValue("TOTAL", "2");
        QCOMPARE(run.VarNames(), QStringList({"客户", "TOTAL"}));
        QCOMPARE(run.VarValues(), QStringList({"A", "2"}));
    }

    void sums_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        // Column k holds k × 10 (1-based), except column 5, which holds 0.5.
        // clang-format off
        QTest::newRow("3+4-2 in a total") << "`SUMALL(3+4-2)" << "0.00" << "50.00" << "";
        QTest::newRow("left to right") << "`SumAll(2-3+1)" << "0" << "" << "";  // 20 − 30 + 10 = 0: empty
        QTest::newRow("negative result") << "`SumAll(1-3)" << "0.00" << "-20.00" << "";
        QTest::newRow("zero gives an empty cell") << "`SumPage(2-2)" << "0.00" << "" << "";
        QTest::newRow("general form without a format") << "`SumPage(5+1)" << "" << "10.5" << "";
        QTest::newRow("grouped format") << "`SumPage(41)" << "0,.00" << "410.00" << "";
        QTest::newRow("blanks around numbers") << "`SumPage( 1 + 2 )" << "0" << "30" << "";
        QTest::newRow("beyond 41 adds nothing") << "`SumPage(42+1)" << "0" << "10" << "";
        QTest::newRow("column 0") << "`SumPage(0)" << "0" << "" << "模板文件中`Sumpage()括号内参数不应为零";
        QTest::newRow("column 0 in a total") << "`SumAll(0+1)" << "0" << "10"
                                              << "模板文件中`SumAll()括号内参数不应为零";
        QTest::newRow("no closing parenthesis") << "`SumPage(3" << "0" << ""
                                                << "统计时发生错误，请检查`Sumpage()设置是否正确";
        QTest::newRow("nothing inside") << "`SumAll()" << "0" << ""
                                        << "统计时发生错误，请检查`SumAll()设置是否正确";
        QTest::newRow("not a number") << "`SumPage(a)" << "0" << ""
                                      << "统计时发生错误，请检查`Sumpage()设置是否正确";
        QTest::newRow("trailing operator") << "`SumPage(1+)" << "0" << ""
                                           << "统计时发生错误，请检查`Sumpage()设置是否正确";
        QTest::newRow("before, any case") << "`sumbefore(1+2)" << "0.00" << "30.00" << "";
        QTest::newRow("through") << "`SumThrough(3-1)" << "0" << "20" << "";
        QTest::newRow("before without closing parenthesis") << "`SumBefore(3" << "0" << ""
                                                            << "统计时发生错误，请检查`SumBefore()设置是否正确";
        QTest::newRow("through with column 0") << "`SumThrough(0)" << "0" << ""
                                               << "模板文件中`SumThrough()括号内参数不应为零";
        QTest::newRow("through not a number") << "`SUMTHROUGH(x)" << "0" << ""
                                              << "统计时发生错误，请检查`SumThrough()设置是否正确";
        // clang-format on
    }
    void sums()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, result);
        QFETCH(QString, message);
        TColumnSums sums;
        for (size_t i = 0; i < sums.size(); ++i)
            sums[i] = (i + 1) * 10.0;
        sums[4] = 0.5;
        QString shown;
        const std::optional<TSumFunction> function = SumFunctionOf(text);
        QVERIFY(function);
        QCOMPARE(EvaluateSumText(text, sums, format, *function, [&](const QString &m) { shown = m; }), result);
        QCOMPARE(shown, message);
    }

    // Which function a text calls decides which sums it reads.
    void sumFunctions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("function");  // -1: none
        QTest::newRow("page") << "`SumPage(6)" << int(TSumFunction::Page);
        QTest::newRow("all") << "`sumall(6)" << int(TSumFunction::All);
        QTest::newRow("before") << "`SUMBEFORE(6)" << int(TSumFunction::Before);
        QTest::newRow("through") << "`SumThrough(6+8)" << int(TSumFunction::Through);
        QTest::newRow("no parenthesis") << "`SumBefore" << -1;
        QTest::newRow("a variable") << "`SumBeforeX(1)" << -1;
        QTest::newRow("no back-quote") << "SumAll(6)" << -1;
    }
    void sumFunctions()
    {
        QFETCH(QString, text);
        QFETCH(int, function);
        const std::optional<TSumFunction> actual = SumFunctionOf(text);
        QCOMPARE(actual ? int(*actual) : -1, function);
    }

    void pageNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // clang-format off
        QTest::newRow("page") << "`PageNum" << "第 2 页";
        QTest::newRow("page of pages") << "`pagenum/" << "第 2/5 页";
        QTest::newRow("pages first") << "`PAGENUM-" << "第 5-2 页";
        QTest::newRow("anything else") << "`PageNumber" << QString();
        // clang-format on
    }
    void pageNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(PageNumberText(text, 2, 5), result);
    }

    void badTemplateKeepsThePreviousOne()
    {
        QTemporaryDir dir;
        TReportControl control;
        ReportTest::addLine(control, {100}, {"first"});
        control.UpdateLines();
        control.SaveToFile(dir.filePath("a.ept"));
        TReportRunTime run(dir.path());
        QStringList messages;
        run.SetMessageHandler([&](const QString &m, TReportMessageKind) { messages << m; });
        run.SetReportFile(dir.filePath("a.ept"));
        run.SetReportFile(ReportTest::writeFile(dir.filePath("b.ept"), "not a template"));
        QCOMPARE(messages, QStringList({"打开文件错误"}));
        QCOMPARE(run.TemplateLines().size(), size_t(1));
        QCOMPARE(run.TemplateLines()[0]->Cell(0)->CellText, QString("first"));
        QVERIFY_THROWS_EXCEPTION(ReportError, run.SetReportFile(dir.filePath("missing.ept")));
    }
};

QTEST_MAIN(TestReportRunTime)
#include "test_report_runtime.moc"
