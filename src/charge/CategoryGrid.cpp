/*
 * Numbers only the enabled categories, so each takes the next cell row by row; a label's position
 * is a column offset plus a step for each row.
 */
#include "CategoryGrid.h"

namespace CategoryGrid {

std::array<std::optional<Cell>, FeeCategories::count> place(
    const std::array<bool, FeeCategories::count>& enabled)
{
    std::array<std::optional<Cell>, FeeCategories::count> cells;
    int next = 0;
    for (size_t i = 0; i < enabled.size(); ++i) {
        if (!enabled[i])
            continue;
        // The fifth enabled category (next is 4) lands in row 1, column 1.
        cells[i] = Cell { next / columns, next % columns };
        ++next;
    }
    return cells;
}

QPoint labelTwips(const Cell& cell)
{
    static constexpr int left[columns] = { 720, 3400, 6100 };
    return { left[cell.column], 2100 + 435 * cell.row + 50 };
}

} // namespace CategoryGrid
