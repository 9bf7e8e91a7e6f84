#include "platform/Periods.h"

QList<Period> AllPeriods()
{
    return {Period::Today,    Period::Yesterday, Period::LastTwoDays, Period::LastThreeDays,
            Period::ThisWeek, Period::ThisMonth, Period::ThisYear};
}

QString PeriodCaption(Period period)
{
    switch (period) {
    case Period::Today:
        return QStringLiteral("今日");
    case Period::Yesterday:
        return QStringLiteral("昨天");
    case Period::LastTwoDays:
        return QStringLiteral("近两日");
    case Period::LastThreeDays:
        return QStringLiteral("近三日");
    case Period::ThisWeek:
        return QStringLiteral("今周");
    case Period::ThisMonth:
        return QStringLiteral("今月");
    case Period::ThisYear:
        return QStringLiteral("今年");
    }
    return {};
}

DateRange PeriodRange(Period period, const QDate &today)
{
    switch (period) {
    case Period::Today:
        return {today, today};
    case Period::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case Period::LastTwoDays:
        return {today.addDays(-1), today};
    case Period::LastThreeDays:
        return {today.addDays(-2), today};
    case Period::ThisWeek: {
        const QDate monday = today.addDays(1 - today.dayOfWeek());  // Qt: Monday is 1, Sunday 7
        return {monday, monday.addDays(6)};
    }
    case Period::ThisMonth:
        return {QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth())};
    case Period::ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    }
    return {today, today};
}

QString PeriodFileText(const QDate &from, const QDate &to)
{
    if (from == to)
        return from.toString(Qt::ISODate);
    if (from.day() == 1 && to.year() == from.year()) {
        if (from.month() == 1 && to.month() == 12 && to.day() == 31)
            return QString::number(from.year());
        if (to.month() == from.month() && to.day() == to.daysInMonth())
            return from.toString(QStringLiteral("yyyy-MM"));
    }
    return from.toString(Qt::ISODate) + QStringLiteral("至") + to.toString(Qt::ISODate);
}
