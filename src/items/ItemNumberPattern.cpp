/*
 * Splits an existing item number into a prefix and a width, and formats a counter back into that
 * shape.
 */
#include "ItemNumberPattern.h"

#include <cmath>

ItemNumberPattern ItemNumberPattern::GetsBH(const QString& number)
{
    qsizetype firstDigit = 0;
    while (firstDigit < number.size()
        && !(number.at(firstDigit) >= u'0' && number.at(firstDigit) <= u'9'))
        ++firstDigit;
    // The width counts every character after the prefix, digits or not. A number without any digit
    // becomes all prefix, with width 0.
    return { number.left(firstDigit), int(number.size() - firstDigit) };
}

QString ItemNumberPattern::format(double counter) const
{
    const double whole = std::round(counter);
    QString digits = QString::number(std::fabs(whole), 'f', 0);
    digits = digits.rightJustified(iDigits, u'0');
    // A negative counter puts the minus sign after the prefix: -5 with YM and 3 gives YM-005.
    return sPrefix + (whole < 0 ? QStringLiteral("-") : QString()) + digits;
}
