#pragma once

#include "FeeCategories.h"

#include <QString>
#include <array>
#include <optional>

// The Enter walk of the charge window. Each Enter goes to the next box still to fill and
// proposes its text; when none is left, the charge is saved. The names, the amounts and the
// money handed over are stops while empty (an amount only while its category is on), the
// sex and the birth date once per charge whatever they hold.
class ChargeWalk {
public:
    enum class Box { Name, Father, Mother, Sex, BirthDate, Amount, HandedOver };

    // What the boxes hold when Enter is pressed.
    struct Boxes {
        QString name;
        QString father;
        QString mother;
        std::array<QString, FeeCategories::count> amounts;
        std::array<bool, FeeCategories::count> amountShown {}; // false: the category is off
        QString handedOver;
        QString total;
    };

    struct Stop {
        Box box = Box::Name;
        int category = -1; // of an amount box; -1 for any other
        QString proposal; // the text the box is given; empty: it keeps its own
        bool operator==(const Stop&) const = default;
    };

    // The box Enter goes to next, or nullopt when the walk is over and the charge is saved.
    // The sex and birth date boxes count as visited from then on.
    std::optional<Stop> next(const Boxes& boxes);
    // Where 保存 stops instead of saving: it asks for a name only.
    static std::optional<Stop> saveStop(const Boxes& boxes);
    // A new charge, or a new edit, walks the sex and birth date boxes again.
    void restart();
    bool visited(Box box) const;

private:
    bool m_sexVisited = false;
    bool m_dateVisited = false;
};
