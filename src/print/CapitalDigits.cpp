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
    // Characters counted from the right of A: 万 takes everything left of the 7th.
    const auto place = [&](int fromRight, int length) -> int {
        const qsizetype start = a.size() - fromRight;
        if (start < 0 || length == 0)
            return 0;
        bool ok = false;
        const int value = a.mid(start, length).toInt(&ok);
        return ok && value > 0 ? value : 0;
    };
    const qsizetype tenThousands = qMax<qsizetype>(0, a.size() - 7);
    bool ok = false;
    const qint64 high = tenThousands > 0 ? a.left(tenThousands).toLongLong(&ok) : 0;
    return { GetDaXie(ok && high > 0 ? high : 0), GetDaXie(place(7, 1)), GetDaXie(place(6, 1)),
        GetDaXie(place(5, 1)), GetDaXie(place(4, 1)), GetDaXie(place(2, 1)),
        GetDaXie(place(1, 1)) };
}

} // namespace CapitalDigits
