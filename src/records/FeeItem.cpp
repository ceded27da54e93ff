/*
 * Turns a fee item into the texts that lists show and print. The headings from fieldNames and the
 * cells from text both follow the Field enum's order, and texts gathers every field in that order.
 */
#include "FeeItem.h"

const QStringList& FeeItem::fieldNames()
{
    // Built once, on the first call. The order must match the Field enum, because headings and
    // cells are both looked up by that same index.
    static const QStringList names { QStringLiteral("编号"), QStringLiteral("名称"),
        QStringLiteral("拼音码"), QStringLiteral("单价"), QStringLiteral("单位"),
        QStringLiteral("费用归类"), QStringLiteral("备注") };
    return names;
}

QString FeeItem::text(int field) const
{
    switch (field) {
    case Number:
        return number;
    case Name:
        return name;
    case Pinyin:
        return pinyin;
    case Price:
        return price ? price->toPlainText() : QString();
    case Unit:
        return unit;
    case Category:
        return category;
    case Remark:
        return remark;
    default:
        return {};
    }
}

QStringList FeeItem::texts() const
{
    QStringList values;
    for (int field = 0; field < FieldCount; ++field)
        values << text(field);
    return values;
}
