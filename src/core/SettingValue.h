#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Conversions between stored setting texts and values. The strict readers return
// nullopt for a text that does not convert, so each caller decides what that means.
namespace SettingValue {

std::optional<double> toNumber(const QString& text);
std::optional<bool> toBoolean(const QString& text); // "True"/"False", or a number (0 = False)
std::optional<qint16> toInt16(const QString& text); // numbers round to the nearest even
double leadingNumber(const QString& text); // "1-广东省发票" -> 1, "abc" -> 0
std::optional<QDate> toDate(const QString& text);

QString fromNumber(double value); // shortest decimal text: 10, 10.5, 0.8
QString fromBoolean(bool value); // "True" / "False"
QString fromDate(QDate date); // yyyy-MM-dd

} // namespace SettingValue
