#include "CapitalDigits.h"

namespace CapitalDigits {

QString GetDaXie(qint64 n)
{
    static const QString capitals[10] = { QStringLiteral("零"), QStringLiteral("壹"),
        QStringLiteral("贰"), QStringLiteral("叁"), QStringLiteral("肆"), QStringLiteral("伍"),
        QStringLiteral("陆"), QStringLiteral("柒"), QStringLiteral("捌"), QStringLiteral("玖") };
    if (n >= 0 && n <= 9)
        return capitals[n];
    return QString::number(n);
}

std::array<QString, 7> boxes(Money total)
{
    const QString a = total.toFixed2(); // its third character from the right is the point
    // The number written in `length` characters of A ending `fromRight` characters from
    // its right end; 0 where there are none or they are no number (a lone minus sign).
    const auto place = [&](qsizetype fromRight, qsizetype length) -> qint64 {
        const qsizetype start = a.size() - fromRight - length + 1;
        if (start < 0 || length <= 0)
            return 0;
        bool ok = false;
        const qint64 value = a.mid(start, length).toLongLong(&ok);
        return ok ? value : 0;
    };
    // 万 takes every character left of the 7th from the right, with a sign if it has one.
    return { GetDaXie(place(8, a.size() - 7)), GetDaXie(place(7, 1)), GetDaXie(place(6, 1)),
        GetDaXie(place(5, 1)), GetDaXie(place(4, 1)), GetDaXie(place(2, 1)),
        GetDaXie(place(1, 1)) };
}

} // namespace CapitalDigits
