/*
 * Parses, formats, rounds and checks the arithmetic of yuan amounts held as 64-bit
 * ten-thousandths. parseLeading reads the leading number of a text digit by digit and refuses any
 * overflow, and leadingShape walks the same grammar to report the sign and decimals. The text
 * forms all go through digitsText; the two-decimal forms first round to whole fen with roundUnits.
 * Arithmetic uses the compiler's overflow builtins: the checked forms return nullopt, and the
 * operators stop at the end of the range.
 */
#include "Money.h"

#include <cmath>
#include <limits>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Units rounded to a multiple of `step`, half away from zero. At the very ends of the
// range, where the rounded amount would not fit, it is rounded towards zero instead.
qint64 roundUnits(qint64 units, qint64 step)
{
    const bool negative = units < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative qint64 is negated
    // without overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(units) : quint64(units);
    quint64 rounded = magnitude / quint64(step) * quint64(step);
    // Rounds half away from zero because the sign is put back afterwards. With step 100, 12345 has
    // remainder 45 and gives 12300, 12350 gives 12400, and -12350 gives -12400.
    if (magnitude % quint64(step) >= quint64(step) / 2)
        rounded += quint64(step);
    // A negative result may have a magnitude one larger than the largest positive value, since
    // qint64's minimum has that magnitude.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    if (rounded > limit)
        rounded -= quint64(step);
    return negative ? qint64(quint64(0) - rounded) : qint64(rounded);
}

QString digitsText(qint64 units, int decimals, int minimumDecimals)
{
    const bool negative = units < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(units) : quint64(units);
    const quint64 whole = magnitude / Money::unitsPerYuan;
    // The fraction is padded to four digits. For 35.05 yuan (350500 units) it is "0500", which
    // toPlainText trims to "05", giving "35.05".
    QString fraction = QString::number(magnitude % Money::unitsPerYuan).rightJustified(4, u'0');
    fraction.truncate(decimals);
    // Trailing zeros are dropped only down to minimumDecimals. For 20 yuan, toShortText keeps
    // "20.0", while toPlainText drops the point as well.
    while (fraction.size() > minimumDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = QString::number(whole);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    if (negative && magnitude != 0)
        text.prepend(u'-');
    return text;
}

} // namespace

Money::LeadingShape Money::leadingShape(QStringView text)
{
    LeadingShape shape;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // Only a minus sign is recorded. A plus sign is skipped, as parseLeading skips it.
    if (i < text.size() && text[i] == u'-')
        shape.minusAt = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    if (i < text.size() && text[i] == u'.') {
        // Counts every decimal digit present, including those past the fourth that parseLeading
        // rounds away.
        for (++i; i < text.size() && isAsciiDigit(text[i]); ++i)
            ++shape.decimals;
    }
    return shape;
}

std::optional<Money> Money::parseLeading(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The largest whole part that still fits once multiplied by unitsPerYuan. It is checked after
    // each digit, so a long run of digits cannot overflow the accumulator.
    constexpr qint64 maxWhole = std::numeric_limits<qint64>::max() / unitsPerYuan;
    qint64 whole = 0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
        whole = whole * 10 + (text[i].unicode() - u'0');
        if (whole > maxWhole)
            return std::nullopt;
    }
    qint64 fraction = 0;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        qint64 scale = unitsPerYuan / 10;
        for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
            const int digit = text[i].unicode() - u'0';
            // The scale goes 1000, 100, 10, 1 and then 0. For "0.12345": 1234 units, plus 1 for
            // the 5, gives 1235.
            if (scale == 0) {
                // The first digit past the fourth decimal decides the rounding.
                fraction += digit >= 5 ? 1 : 0;
                break;
            }
            fraction += digit * scale;
            scale /= 10;
        }
    }
    qint64 units = 0;
    // The whole part already fits once multiplied, but adding the fraction (at most 10000 units)
    // can still pass the end of the range.
    if (__builtin_mul_overflow(whole, unitsPerYuan, &units)
        || __builtin_add_overflow(units, fraction, &units))
        return std::nullopt;
    // units is never negative here, so negating it always fits.
    return Money(negative ? -units : units);
}

Money Money::fromDouble(double yuan)
{
    // llround rounds halves away from zero, but the product may already carry the binary error of
    // the double.
    return Money(static_cast<qint64>(std::llround(yuan * unitsPerYuan)));
}

QString Money::toPlainText() const
{
    return digitsText(m_units, 4, 0);
}

QString Money::toFixed2() const
{
    return digitsText(roundUnits(m_units, 100), 2, 2);
}

QString Money::toShortText() const
{
    return digitsText(roundUnits(m_units, 100), 2, 1);
}

Money Money::roundedToFen() const
{
    return Money(roundUnits(m_units, 100));
}

std::optional<Money> Money::checkedAdd(Money other) const
{
    qint64 sum = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &sum))
        return std::nullopt;
    return Money(sum);
}

std::optional<Money> Money::checkedSubtract(Money other) const
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &difference))
        return std::nullopt;
    return Money(difference);
}

std::optional<Money> Money::checkedMultiply(qint64 factor) const
{
    qint64 product = 0;
    if (__builtin_mul_overflow(m_units, factor, &product))
        return std::nullopt;
    return Money(product);
}

Money Money::operator+(Money other) const
{
    // On overflow, the sign of other tells which end was passed: adding a negative amount can only
    // fall below the minimum.
    return checkedAdd(other).value_or(other.m_units < 0 ? minimum() : maximum());
}

Money Money::operator-(Money other) const
{
    // Subtracting a positive amount can only fall below the range, and subtracting a negative
    // amount can only rise above it.
    return checkedSubtract(other).value_or(other.m_units > 0 ? minimum() : maximum());
}

Money Money::operator-() const
{
    // The most negative amount has no positive counterpart, so its negation stops at maximum().
    return m_units == std::numeric_limits<qint64>::min() ? maximum() : Money(-m_units);
}
