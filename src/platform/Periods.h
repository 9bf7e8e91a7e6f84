#pragma once
// The quick periods of the date filters ("快捷日期"): each gives a first and a
// last day, both included. A week runs Monday to Sunday.

#include <QDate>
#include <QList>
#include <QString>

enum class Period { Today, Yesterday, LastTwoDays, LastThreeDays, ThisWeek, ThisMonth, ThisYear };

struct DateRange {
    QDate from;
    QDate to;
    bool operator==(const DateRange &o) const { return from == o.from && to == o.to; }
};

// The periods in menu order.
QList<Period> AllPeriods();
// "今日", "昨天", "近两日", "近三日", "今周", "今月", "今年".
QString PeriodCaption(Period period);
DateRange PeriodRange(Period period, const QDate &today = QDate::currentDate());

// A period as a file name shows it: "2026-12" for one whole month, "2026" for
// one whole year, "2026-12-05" for one day, else "2026-12-05至2026-12-20".
QString PeriodFileText(const QDate &from, const QDate &to);
