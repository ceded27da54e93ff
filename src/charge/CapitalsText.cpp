#include "CapitalsText.h"

#include <QStringList>

namespace {

const QString digits[10] = { QStringLiteral("零"), QStringLiteral("壹"), QStringLiteral("贰"),
    QStringLiteral("叁"), QStringLiteral("肆"), QStringLiteral("伍"), QStringLiteral("陆"),
    QStringLiteral("柒"), QStringLiteral("捌"), QStringLiteral("玖") };
const QString placeUnits[4]
    = { QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟") };
// One to four digits: 1050 is 壹仟零伍拾, 10 is 壹拾 (cheques always write the 壹).
QString group(int value)
{
    QString text;
    bool zeroPending = false;
    int divisor = 1000;
    for (int place = 3; place >= 0; --place, divisor /= 10) {
        const int digit = value / divisor % 10;
        if (digit == 0) {
            zeroPending = !text.isEmpty();
            continue;
        }
        if (zeroPending)
            text += digits[0];
        zeroPending = false;
        text += digits[digit] + placeUnits[place];
    }
    return text;
}

// The whole yuan in capitals, without the closing 元. Above 万 and 亿 the higher part is
// written the same way, so 1,999,999,999,998 is 壹万玖仟玖佰玖拾玖亿玖仟…; a 零 stands where
// the lower part does not reach the highest place below its unit.
QString wholeYuan(quint64 yuan)
{
    const auto split = [](quint64 value, quint64 unit, const QString& unitText) {
        const quint64 rest = value % unit;
        QString text = wholeYuan(value / unit) + unitText;
        if (rest > 0)
            text += (rest < unit / 10 ? digits[0] : QString()) + wholeYuan(rest);
        return text;
    };
    if (yuan >= 100000000)
        return split(yuan, 100000000, QStringLiteral("亿"));
    if (yuan >= 10000)
        return split(yuan, 10000, QStringLiteral("万"));
    return group(int(yuan));
}

} // namespace

namespace CapitalsText {

QString of(Money amount)
{
    const qint64 units = amount.roundedToFen().units();
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    const quint64 fen = magnitude / 100; // whole fen
    const quint64 yuan = fen / 100;
    const int jiao = int(fen / 10 % 10);
    const int cents = int(fen % 10);

    if (fen == 0)
        return QStringLiteral("零元整");
    QString text = units < 0 ? QStringLiteral("负") : QString();
    if (yuan > 0)
        text += wholeYuan(yuan) + QStringLiteral("元");
    if (jiao == 0 && cents == 0)
        return text + QStringLiteral("整");
    if (jiao > 0)
        text += digits[jiao] + QStringLiteral("角");
    else if (yuan > 0)
        text += digits[0];
    if (cents > 0)
        text += digits[cents] + QStringLiteral("分");
    else
        text += QStringLiteral("整");
    return text;
}

} // namespace CapitalsText
