#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <limits>
#include <optional>

// An amount in yuan, kept exactly as whole ten-thousandths of a yuan (the precision of
// the currency type receipts have always used). Totals never pass through floating point.
class Money {
public:
    static constexpr qint64 unitsPerYuan = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static constexpr Money fromYuan(qint64 yuan) { return Money(yuan * unitsPerYuan); }

    // The leading number of a text, the way amount boxes are read: optional spaces and
    // sign, digits, an optional "." and digits; whatever follows is ignored, and a text
    // without a leading number is 0 ("12。5" is 12, "abc" is 0). Digits beyond the
    // fourth decimal round half away from zero. nullopt when the number is too large.
    static std::optional<Money> parseLeading(QStringView text);
    // The shape of a text's leading number, as parseLeading reads it: where its minus sign
    // stands (-1 when it has none) and how many decimals it has.
    struct LeadingShape {
        qsizetype minusAt = -1;
        qsizetype decimals = 0;
    };
    static LeadingShape leadingShape(QStringView text);
    // As parseLeading, 0 for a number too large to hold.
    static Money leading(QStringView text) { return parseLeading(text).value_or(Money()); }
    // The nearest amount to a double (for values that arrive as doubles).
    static Money fromDouble(double yuan);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / unitsPerYuan; }
    constexpr bool isZero() const { return m_units == 0; }

    // Plain decimal text without trailing zeros: "35.5", "0", "-15.5", "12.3456".
    QString toPlainText() const;
    // Pattern "0.00": two decimals, rounded half away from zero.
    QString toFixed2() const;
    // Pattern "0.0#": at least one and at most two decimals ("20.0", "12.5", "3.46").
    QString toShortText() const;
    // Rounded to whole fen (two decimals), half away from zero.
    Money roundedToFen() const;

    static constexpr Money maximum() { return Money(std::numeric_limits<qint64>::max()); }
    static constexpr Money minimum() { return Money(std::numeric_limits<qint64>::min()); }

    // nullopt when the result does not fit.
    std::optional<Money> checkedAdd(Money other) const;
    std::optional<Money> checkedSubtract(Money other) const;
    std::optional<Money> checkedMultiply(qint64 factor) const;

    // Saturating: a result beyond the range stops at its end. Callers that must not
    // accept such a result use the checked forms and refuse it.
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    Money& operator+=(Money other) { return *this = *this + other; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 units)
        : m_units(units)
    {
    }
    qint64 m_units = 0;
};
