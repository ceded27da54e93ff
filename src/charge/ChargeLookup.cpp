#include "ChargeLookup.h"

#include "ChargeTable.h"
#include "SettingValue.h"

#include <cmath>

namespace ChargeLookup {

Result<std::optional<qint64>> find(ChargeTable& table, const QString& typed)
{
    DbError error;
    std::optional<qint64> found;
    if (const auto number = SettingValue::toNumber(typed)) {
        // A number with a fraction is no receipt's, nor anybody's name.
        if (std::floor(*number) == *number && std::fabs(*number) < 9e15)
            found = table.findNumber(static_cast<qint64>(*number), &error);
    } else {
        found = table.findName(typed, &error);
    }
    if (error.failed())
        return error;
    return found;
}

} // namespace ChargeLookup
