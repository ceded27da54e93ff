/*
 * Sums the amount texts and works out the change due, reading each text by its leading number
 * through Money::leading.
 */
#include "ChargeTotals.h"

namespace ChargeTotals {

Money sum(const std::array<QString, FeeCategories::count>& amounts)
{
    Money total;
    for (const QString& amount : amounts)
        total += Money::leading(amount);
    return total;
}

std::optional<Change> change(const QString& handedOver, const QString& total)
{
    if (handedOver.isEmpty())
        return std::nullopt;
    // For example, 80 handed over against a total of 85.5 gives -5.5, which is marked short.
    const Money change = Money::leading(handedOver) - Money::leading(total);
    return Change { change.toPlainText(), change < Money() };
}

} // namespace ChargeTotals
