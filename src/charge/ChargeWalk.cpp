/*
 * Picks the box the Enter walk stops at next from a snapshot of the boxes' texts, checking them in
 * a fixed order. The two visited flags carry the sex and birth-date stops across calls until
 * restart clears them.
 */
#include "ChargeWalk.h"

namespace {

// An empty name box gets a space, so that the next Enter goes on past it.
const QString namePlaceholder = QStringLiteral(" ");

} // namespace

std::optional<ChargeWalk::Stop> ChargeWalk::next(const Boxes& boxes)
{
    // The name comes first and is also the only stop saveStop makes, so both paths share one
    // check.
    if (const auto stop = saveStop(boxes))
        return stop;
    if (boxes.father.isEmpty())
        return Stop { Box::Father, -1, namePlaceholder };
    if (boxes.mother.isEmpty())
        return Stop { Box::Mother, -1, namePlaceholder };
    if (!m_sexVisited) {
        m_sexVisited = true;
        return Stop { Box::Sex, -1, {} };
    }
    if (!m_dateVisited) {
        m_dateVisited = true;
        return Stop { Box::BirthDate, -1, {} };
    }
    // Only a category that is shown and empty stops the walk, with 0 proposed; a hidden empty one
    // is passed over.
    for (int i = 0; i < FeeCategories::count; ++i) {
        if (boxes.amountShown[size_t(i)] && boxes.amounts[size_t(i)].isEmpty())
            return Stop { Box::Amount, i, QStringLiteral("0") };
    }
    if (boxes.handedOver.isEmpty())
        return Stop { Box::HandedOver, -1, boxes.total };
    return std::nullopt;
}

std::optional<ChargeWalk::Stop> ChargeWalk::saveStop(const Boxes& boxes)
{
    if (boxes.name.isEmpty())
        return Stop { Box::Name, -1, namePlaceholder };
    return std::nullopt;
}

void ChargeWalk::restart()
{
    m_sexVisited = false;
    m_dateVisited = false;
}

bool ChargeWalk::visited(Box box) const
{
    if (box == Box::Sex)
        return m_sexVisited;
    if (box == Box::BirthDate)
        return m_dateVisited;
    return false;
}
