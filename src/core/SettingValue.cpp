/*
 * Converts setting texts with the C locale, so "." is the decimal point whatever the desk's
 * language. The strict readers trim the text first and give nullopt for anything that does not
 * convert. leadingNumber is lenient and reads only the number at the start of the text. The
 * writers produce the forms the readers accept.
 */
#include "SettingValue.h"

#include <QLocale>
#include <cmath>

namespace SettingValue {

std::optional<double> toNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Texts that convert to infinity or NaN are refused like unreadable ones.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> toBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Case is ignored, so "TRUE" counts too. Otherwise a number decides: "0" is false, "2.5" is
    // true, "abc" is nullopt.
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto number = toNumber(trimmed))
        return *number != 0;
    return std::nullopt;
}

std::optional<qint16> toInt16(const QString& text)
{
    const auto number = toNumber(text);
    if (!number)
        return std::nullopt;
    const double rounded = std::nearbyint(*number); // the default rounding mode is to even
    // The range check comes after rounding: "32767.4" gives 32767, while "32767.5" rounds to 32768
    // and is refused.
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    // A sign is allowed only right after leading spaces, and it is kept in the text converted.
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    auto isAsciiDigit
        = [&](qsizetype k) { return k < text.size() && text.at(k) >= u'0' && text.at(k) <= u'9'; };
    while (isAsciiDigit(i))
        ++i;
    // Only digits with at most one dot are taken, so there is no exponent: "1e5" gives 1. Nothing
    // readable, as in "abc", leaves an empty text that fails to convert and gives 0.
    if (i < text.size() && text.at(i) == u'.') {
        ++i;
        while (isAsciiDigit(i))
            ++i;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text.mid(start, i - start), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

std::optional<QDate> toDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The formats are tried in order, and the first that yields a valid date wins.
    for (const char* format : { "yyyy-MM-dd", "yyyy/M/d", "yyyy-M-d", "yyyy.M.d" }) {
        const QDate date = QDate::fromString(trimmed, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

QString fromNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString fromBoolean(bool value)
{
    // These are the capitalised forms that toBoolean matches.
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString fromDate(QDate date)
{
    // This is the first format toDate tries.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace SettingValue
