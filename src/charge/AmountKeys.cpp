#include "AmountKeys.h"

#include "InputHelpers.h"

namespace AmountKeys {

Effect of(const QString& text, bool controlOrAlt, bool vaccineBox)
{
    if (text.isEmpty() || (!text.at(0).isPrint() && text.at(0) != QChar(8)))
        return Effect::Pass; // editing and control keys are not characters
    if (controlOrAlt)
        return Effect::Pass;
    if (vaccineBox && text == QStringLiteral("+"))
        return Effect::PriceVisit;
    // Pasted, dropped and input-method text is kept in check by the box's validator, which
    // also makes a full-width digit the digit it stands for.
    return FilterKey(withAsciiDigits(text).at(0).unicode(), {}) == 0 ? Effect::Drop : Effect::Pass;
}

} // namespace AmountKeys
