#pragma once

#include <QDateTime>
#include <optional>

// The periods the summary offers, all in the year of today: this month, this quarter and
// this year, from the first day's 00:00 to the last day's 23:59.
namespace SummaryPeriod {

enum class Option { Custom = 0, ThisMonth = 1, ThisQuarter = 2, ThisYear = 3 };

struct Period {
    QDateTime start;
    QDateTime end;
};

// The period of an option; Custom has none (the pickers stay as they are).
std::optional<Period> of(Option option, QDate today);

} // namespace SummaryPeriod
