#pragma once

#include "Result.h"

#include <QString>
#include <optional>

class ChargeTable;

// 定位: what the operator typed is a receipt number when it reads as a whole number, else a
// name with the operator's * and ? wildcards.
namespace ChargeLookup {

// The row of the first charge found, nullopt when none is.
Result<std::optional<qint64>> find(ChargeTable& table, const QString& typed);

} // namespace ChargeLookup
