#pragma once

#include <QtGlobal>

// A sum of amounts in ten-thousandths that never wraps. The positive amounts and the
// negative ones are added apart, in 64 bits with every step checked: while both fit, every
// partial sum of the same amounts fits too, in whatever order they are added, so the
// database's own sum of the column (SQLite's sum(), a server's per-day totals) cannot
// overflow either.
class AmountSum {
public:
    // Adds units; false, leaving the sum as it was, when the amounts of that sign would no
    // longer fit in 64 bits.
    bool add(qint64 units)
    {
        qint64& part = units < 0 ? m_negative : m_positive;
        qint64 sum = 0;
        if (__builtin_add_overflow(part, units, &sum))
            return false;
        part = sum;
        return true;
    }

    // The two parts have opposite signs, so their sum always fits.
    qint64 value() const { return m_positive + m_negative; }

private:
    qint64 m_positive = 0;
    qint64 m_negative = 0;
};
