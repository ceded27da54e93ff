/*
 * Parses the start-number answer into a whole number within the receipt counter's range, or into a
 * refusal text.
 */
#include "StartNumber.h"

#include "ReceiptCounter.h"
#include "SettingValue.h"

#include <cmath>

namespace StartNumber {

Answer read(const QString& answer)
{
    const auto number = SettingValue::toNumber(answer);
    // Empty or non-numeric input leaves both fields empty rather than refusing.
    if (answer.isEmpty() || !number)
        return {};
    if (*number < 0 || *number > ReceiptCounter::maximum || std::floor(*number) != *number)
        return { std::nullopt,
            QStringLiteral("初始单号必须是0到%1之间的整数！").arg(ReceiptCounter::maximum) };
    return { static_cast<qint64>(*number), {} };
}

} // namespace StartNumber
