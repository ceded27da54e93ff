#pragma once

#include "ChargeRecord.h"

#include <QList>
#include <QStringList>

class SettingsStore;

// Values of a charge that are possible but most likely typed wrong: a birth date after the
// day of the charge or more than 18 years before it (the service is for children), an
// amount above the desk's ceiling, a total below zero (money given back). They are asked
// about once on save, never refused.
struct ChargeDoubt {
    enum class Box { BirthDate, Amount };
    Box box;
    int category = -1; // the amount's category, for Box::Amount
    QString text;
};

namespace ChargeDoubts {

inline constexpr int oldestAgeYears = 18;

// The doubts about a charge taken on chargeDate, in the order of the boxes. categoryNames
// are the names the amount boxes show, in category order.
QList<ChargeDoubt> of(const ChargeRecord& record, const QDate& chargeDate, Money ceiling,
    const QStringList& categoryNames);
// The one question asked on save.
QString question(const QList<ChargeDoubt>& doubts);
// The ceiling the options set (10000 yuan when none is set or it is no amount above 0).
Money ceiling(const SettingsStore& settings);

} // namespace ChargeDoubts
