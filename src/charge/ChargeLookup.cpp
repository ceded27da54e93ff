#include "ChargeLookup.h"

#include "ChargeTable.h"
#include "SettingValue.h"

#include <cmath>

namespace ChargeLookup {

Result<std::optional<qint64>> find(ChargeTable& table, const QString& typed)
{
    if (const auto number = SettingValue::toNumber(typed)) {
        // A number with a fraction is no receipt's, nor anybody's name.
        if (std::floor(*number) == *number && std::fabs(*number) < 9e15)
            return table.findNumber(static_cast<qint64>(*number));
        return std::optional<qint64>();
    }
    return table.findName(typed);
}

} // namespace ChargeLookup
