#pragma once

#include "Money.h"

#include <QString>

// An amount written in Chinese financial capitals, as on a cheque or an invoice:
// 35.5 is 叁拾伍元伍角整, 1005.07 is 壹仟零伍元零柒分, -8 is 负捌元整. Amounts are rounded
// to whole fen first; 整 closes an amount without fen.
namespace CapitalsText {
QString of(Money amount);
}
