/*
 * Turns a summary option into a period of the current month, quarter or year, each from its first
 * day's 00:00 to its last day's 23:59.
 */
#include "SummaryPeriod.h"

#include <optional>

namespace SummaryPeriod {

std::optional<Period> of(Option option, QDate today)
{
    const QTime morning(0, 0);
    const QTime evening(23, 59);
    const int year = today.year();
    switch (option) {
    case Option::Custom:
        return std::nullopt;
    case Option::ThisMonth: {
        const QDate first(year, today.month(), 1);
        // Day 0 of the next month: February ends on the 28th or the 29th.
        return Period { QDateTime(first, morning),
            QDateTime(first.addMonths(1).addDays(-1), evening) };
    }
    case Option::ThisQuarter: {
        // The quarter's first month: in August (8), (8 - 1) / 3 * 3 + 1 = 7, so the period runs
        // from July 1 to September 30.
        const QDate first(year, (today.month() - 1) / 3 * 3 + 1, 1);
        return Period { QDateTime(first, morning),
            QDateTime(first.addMonths(3).addDays(-1), evening) };
    }
    case Option::ThisYear:
        return Period { QDateTime(QDate(year, 1, 1), morning),
            QDateTime(QDate(year, 12, 31), evening) };
    }
    return std::nullopt;
}

} // namespace SummaryPeriod
