// tandrel-cli document export|import|delete as a user and other programs run
// it: output, exit codes, nothing written on an error, and several programs
// importing bills of one contract at once.
#include "core/AppHome.h"
#include "core/SqlUtil.h"
#include "core/uniData.h"
#include "sales/DeliveredQuantities.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "support/CliProcess.h"

namespace {
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A home with the demo data, made by the program itself.
struct DemoHome {
    QTemporaryDir dir;
    QString home = dir.filePath("home");
    DemoHome() { QCOMPARE(RunTandrelCli({"--home", home, "init", "--demo"}).code, 0); }
    CliRun run(const QStringList &args) const { return RunTandrelCli(QStringList{"--home", home} + args); }
    QString file(const QString &name) const { return dir.filePath(name); }
};
}  // namespace

class TestCliDocument : public QObject {
    Q_OBJECT
private slots:
    void exportImportDelete()
    {
        DemoHome h;
        const CliRun out = h.run({"document", "export", "bill", "XS0001"});
        QCOMPARE(out.code, 0);
        const QJsonObject bill = QJsonDocument::fromJson(out.out.toUtf8()).object();
        QCOMPARE(bill.value("kind").toString(), "bill");
        QCOMPARE(bill.value("number").toString(), "XS0001");
        QCOMPARE(bill.value("lines").toArray().at(0).toObject().value("quoteNumber").toString(), "BJ0001");

        QCOMPARE(h.run({"document", "export", "bill", "XS0001", "--out", h.file("bill.json")}).code, 0);
        QFile written(h.file("bill.json"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), out.out);

        QJsonObject copy = bill;
        copy.remove("number");
        writeFile(h.file("copy.json"), QJsonDocument(copy).toJson());
        const CliRun imported = h.run({"document", "import", h.file("copy.json")});
        QCOMPARE(imported.code, 0);
        QCOMPARE(imported.out, "XS0003\n");
        QCOMPARE(imported.err, "");

        QCOMPARE(h.run({"document", "delete", "bill", "XS0003"}).code, 0);
        QCOMPARE(h.run({"document", "export", "bill", "XS0003"}).code, 1);
    }

    // Errors: the message on stderr, exit 1, the data file untouched.
    void errorsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown number to delete") << QStringList{"delete", "quote", "BJ9999"} << "BJ9999";
        QTest::newRow("unknown kind to delete") << QStringList{"delete", "order", "BJ0001"} << "order";
        QTest::newRow("unknown number to export") << QStringList{"export", "receipt", "SK9"} << "SK9";
        QTest::newRow("export without a number") << QStringList{"export", "quote"} << "用法";
        QTest::newRow("no such file") << QStringList{"import", "missing.json"} << "missing.json";
        QTest::newRow("not JSON") << QStringList{"import", "bad.json"} << "JSON";
        QTest::newRow("a refused save") << QStringList{"import", "nocustomer.json"} << "必须输入【客户名称】！";
        QTest::newRow("no action") << QStringList{} << "用法";
    }

    void errorsWriteNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        DemoHome h;
        writeFile(h.file("bad.json"), "{\"kind\":\"quote\",");
        writeFile(h.file("nocustomer.json"), R"({"kind":"quote","lines":[{"model":"YJV","quantity":1}]})");
        for (QString &a : args)
            if (a.endsWith(".json"))
                a = h.file(a);
        const QByteArray before = fileHash(DataFilePath(h.home));
        const CliRun r = h.run(QStringList{"document"} + args);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, "");
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(fileHash(DataFilePath(h.home)), before);
    }

    // Four programs import bills delivering the lines of one contract at the
    // same time: every bill gets its own id and number, and every delivered
    // quantity equals the recomputation from all bill lines.
    void fourProgramsImportingAtOnce()
    {
        DemoHome h;
        constexpr int kPrograms = 4, kRounds = 3;
        QList<QString> files;
        for (int i = 0; i < kPrograms * kRounds; ++i) {
            QJsonArray lines;
            for (int entry = 1; entry <= 3; ++entry)
                lines << QJsonObject{{"model", "YJV"},    {"spec", "3*95+1*50"}, {"quantity", i + entry},
                                     {"price", 10},       {"personalCost", 8},   {"quoteNumber", "BJ0001"},
                                     {"quoteLine", entry}};
            const QJsonObject bill{{"kind", "bill"}, {"customer", "江苏华能电力工程有限公司"}, {"lines", lines}};
            files << h.file(QString("bill%1.json").arg(i));
            writeFile(files.last(), QJsonDocument(bill).toJson());
        }
        QSet<QString> numbers;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<std::unique_ptr<QProcess>> programs;
            for (int p = 0; p < kPrograms; ++p) {
                programs.push_back(std::make_unique<QProcess>());
                programs.back()->start(TandrelCliPath(),
                                       {"--home", h.home, "document", "import", files.at(round * kPrograms + p)});
            }
            for (auto &p : programs) {
                QVERIFY(p->waitForFinished(60000));
                QCOMPARE(p->exitCode(), 0);
                numbers << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
            }
        }
        QCOMPARE(numbers.size(), kPrograms * kRounds);

        TfrmData data;
        data.Connect(DataFilePath(h.home));
        const QSqlDatabase db = data.db();
        QCOMPARE(SqlScalar(db, "select count(distinct FInterID) from cqsalebill").toInt(), kPrograms * kRounds + 2);
        QCOMPARE(SqlScalar(db, "select count(distinct fbillno) from cqsalebill").toInt(), kPrograms * kRounds + 2);
        const auto delivered = [&] {
            QList<double> q;
            for (QSqlQuery r = RunSql(db, "select FOutQty from cqsalequote order by FInterID, FEntryID"); r.next();)
                q << r.value(0).toDouble();
            return q;
        };
        const QList<double> kept = delivered();
        // The demo delivered 300 of lines 1 and 2; bill i adds i + entry.
        const int sumOfI = (kPrograms * kRounds - 1) * kPrograms * kRounds / 2;
        QCOMPARE(kept.at(0), 300.0 + sumOfI + 1 * kPrograms * kRounds);
        QCOMPARE(kept.at(2), 0.0 + sumOfI + 3 * kPrograms * kRounds);
        UpdateDeliveredQuantities(db);
        QCOMPARE(delivered(), kept);
    }
};

QTEST_GUILESS_MAIN(TestCliDocument)
#include "test_cli_document.moc"
