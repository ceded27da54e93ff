#pragma once

#include "DbError.h"
#include "FeeCategories.h"

#include <array>

class Database;

// Which of the fifteen fee categories are offered: the one row of table Setup.
namespace CategorySwitches {

// 其它 takes every amount that fits no other category, so it is always offered.
inline constexpr int alwaysOn = 5;

// Writes the switches in the fixed category order, making the row when there is none.
DbError store(Database& db, const std::array<bool, FeeCategories::count>& enabled);

} // namespace CategorySwitches
