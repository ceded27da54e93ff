#pragma once

#include "Money.h"

#include <QString>
#include <array>

// The total written one capital digit per box, as invoice forms want it:
// 万 (and above), 仟, 佰, 拾, 元, 角, 分.
namespace CapitalDigits {

// The capital of a digit 0 to 9; any other value as decimal figures ("98", "-1").
QString GetDaXie(qint64 n);

// The seven boxes from 万 down to 分 for a total: every box is filled, places above the
// amount's highest digit show 零, and everything from 十万 up lands in the 万 box as one
// number. The places are cut from the "0.00" text: a place holding only a minus sign is
// 零, so a small negative total reads as its amount and a large one keeps "-12" in 万.
std::array<QString, 7> boxes(Money total);

} // namespace CapitalDigits
