#pragma once

#include "FeeCategories.h"
#include "Money.h"

#include <QString>
#include <array>
#include <optional>

// The charge window's sums, from the boxes' texts as typed.
namespace ChargeTotals {

// The total of the amount boxes, each read as its leading number; hidden boxes count too.
Money sum(const std::array<QString, FeeCategories::count>& amounts);

struct Change {
    QString text;
    bool short_ = false; // less was handed over than the total: shown in red, not refused
    bool operator==(const Change&) const = default;
};

// The change due, or nullopt while nothing was handed over.
std::optional<Change> change(const QString& handedOver, const QString& total);

} // namespace ChargeTotals
