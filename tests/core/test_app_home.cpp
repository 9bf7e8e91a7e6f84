// Which folder the program takes as its home. The installed layout
// (PREFIX/bin beside PREFIX/share/tandrel) is run by tests/packaging.
#include "core/AppHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestAppHome : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        qunsetenv("TANDREL_HOME");
        qunsetenv("XDG_DATA_HOME");
    }

    // --home wins over TANDREL_HOME, which wins over the default; a test
    // program in the build folder is portable: its home is its own folder.
    void chosenHome_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected");
        const QString exeDir = QCoreApplication::applicationDirPath();
        // clang-format off
        QTest::newRow("default")     << QStringList()                   << QString()     << exeDir;
        QTest::newRow("environment") << QStringList()                   << "/srv/office" << "/srv/office";
        QTest::newRow("--home DIR")  << QStringList{"--home", "/tmp/a"} << "/srv/office" << "/tmp/a";
        QTest::newRow("--home=DIR")  << QStringList{"--home=/tmp/b"}    << QString()     << "/tmp/b";
        QTest::newRow("relative")    << QStringList{"--home", "rel"}    << QString()     << QDir::current().absoluteFilePath("rel");
        // clang-format on
    }

    void chosenHome()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, expected);
        if (!environment.isEmpty())
            qputenv("TANDREL_HOME", environment.toUtf8());
        QCOMPARE(ResolveAppHome(arguments), expected);
        QCOMPARE(InstalledShareFolder(), QString());
    }

    void userDataHomeFollowsXdg()
    {
        QTemporaryDir dir;
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        QCOMPARE(UserDataHome(), dir.filePath("tandrel"));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(UserDataHome(), QDir::homePath() + "/.local/share/tandrel");
    }
};

QTEST_GUILESS_MAIN(TestAppHome)
#include "test_app_home.moc"
