#pragma once

#include <QString>

// The keys typed into a box that takes only amounts (the fixed categories and 交来).
namespace AmountKeys {

enum class Effect {
    Pass, // the box takes the key
    Drop, // not part of an amount
    PriceVisit, // "+" in the vaccine box prices a visit from the catalogue; the "+" is dropped
};

// text: the key's text; controlOrAlt: held with Ctrl or Alt (a shortcut, not a character).
Effect of(const QString& text, bool controlOrAlt, bool vaccineBox);

} // namespace AmountKeys
