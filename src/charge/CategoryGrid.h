#pragma once

#include "FeeCategories.h"

#include <QPoint>
#include <array>
#include <optional>

// Where the amount boxes of the enabled categories stand on the charge window: a grid of
// three columns filled row by row in the fixed category order, leaving no gap for a
// category that is switched off.
namespace CategoryGrid {

inline constexpr int columns = 3;

struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell&) const = default;
};

// One entry per category: its cell, or nullopt when the category is off (hidden).
std::array<std::optional<Cell>, FeeCategories::count> place(
    const std::array<bool, FeeCategories::count>& enabled);

// The label's top-left corner of a cell in twips, as the window was first drawn.
QPoint labelTwips(const Cell& cell);

} // namespace CategoryGrid
