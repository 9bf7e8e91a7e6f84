// The quick periods: first and last day of each, weeks from Monday to Sunday.

#include "platform/PeriodMenu.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(Period)

class TestPeriods : public QObject {
    Q_OBJECT

private slots:
    void ranges_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate wed(2024, 2, 28);  // a Wednesday in a leap year
        // clang-format off
        QTest::newRow("today") << Period::Today << wed << wed << wed;
        QTest::newRow("yesterday over a year end") << Period::Yesterday << QDate(2024, 1, 1) << QDate(2023, 12, 31)
                                                   << QDate(2023, 12, 31);
        QTest::newRow("last two days") << Period::LastTwoDays << wed << QDate(2024, 2, 27) << wed;
        QTest::newRow("last three days") << Period::LastThreeDays << QDate(2024, 3, 1) << QDate(2024, 2, 28)
                                         << QDate(2024, 3, 1);
        QTest::newRow("week of a Wednesday") << Period::ThisWeek << wed << QDate(2024, 2, 26) << QDate(2024, 3, 3);
        QTest::newRow("week of a Sunday") << Period::ThisWeek << QDate(2024, 3, 3) << QDate(2024, 2, 26)
                                          << QDate(2024, 3, 3);
        QTest::newRow("week of a Monday") << Period::ThisWeek << QDate(2024, 2, 26) << QDate(2024, 2, 26)
                                          << QDate(2024, 3, 3);
        QTest::newRow("February of a leap year") << Period::ThisMonth << wed << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("December") << Period::ThisMonth << QDate(2023, 12, 5) << QDate(2023, 12, 1)
                                  << QDate(2023, 12, 31);
        QTest::newRow("year") << Period::ThisYear << wed << QDate(2024, 1, 1) << QDate(2024, 12, 31);
        // clang-format on
    }

    void ranges()
    {
        QFETCH(Period, period);
        QFETCH(QDate, today);
        const DateRange r = PeriodRange(period, today);
        QTEST(r.from, "from");
        QTEST(r.to, "to");
    }

    void menuOffersThePeriodsInOrder()
    {
        PeriodMenu menu;
        QStringList captions;
        for (QAction *a : menu.actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"今日", "昨天", "近两日", "近三日", "今周", "今月", "今年"}));
        QSignalSpy chosen(&menu, &PeriodMenu::periodChosen);
        menu.actions().at(5)->trigger();
        const DateRange month = PeriodRange(Period::ThisMonth);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().at(0).toDate(), month.from);
        QCOMPARE(chosen.first().at(1).toDate(), month.to);
    }

    void periodsInFileNames_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("text");
        QTest::newRow("a whole month") << QDate(2026, 12, 1) << QDate(2026, 12, 31) << "2026-12";
        QTest::newRow("February of a leap year") << QDate(2024, 2, 1) << QDate(2024, 2, 29) << "2024-02";
        QTest::newRow("a month but its last day")
            << QDate(2024, 2, 1) << QDate(2024, 2, 28) << "2024-02-01至2024-02-28";
        QTest::newRow("a whole year") << QDate(2026, 1, 1) << QDate(2026, 12, 31) << "2026";
        QTest::newRow("one day") << QDate(2026, 3, 5) << QDate(2026, 3, 5) << "2026-03-05";
        QTest::newRow("two months") << QDate(2026, 3, 1) << QDate(2026, 4, 30) << "2026-03-01至2026-04-30";
        QTest::newRow("over a year end") << QDate(2025, 12, 1) << QDate(2026, 12, 31) << "2025-12-01至2026-12-31";
    }
    void periodsInFileNames()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, text);
        QCOMPARE(PeriodFileText(from, to), text);
    }
};

QTEST_MAIN(TestPeriods)
#include "test_periods.moc"
