#pragma once

#include <QString>
#include <QStringView>
#include <compare>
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

    // nullopt when the sum does not fit.
    std::optional<Money> checkedAdd(Money other) const;

    constexpr Money operator+(Money other) const { return Money(m_units + other.m_units); }
    constexpr Money operator-(Money other) const { return Money(m_units - other.m_units); }
    constexpr Money operator-() const { return Money(-m_units); }
    Money& operator+=(Money other)
    {
        m_units += other.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 units)
        : m_units(units)
    {
    }
    qint64 m_units = 0;
};
