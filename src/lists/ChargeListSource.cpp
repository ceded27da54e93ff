/*
 * Builds the ListSource for the charge table jimian from the given condition, values and order.
 * Its columns are the fixed personal fields, one money column for each enabled fee category, and
 * the 合计 total. allCharges is the unfiltered case, ordered on 收费日期.
 */
#include "ChargeListSource.h"

#include "FeeCategories.h"

namespace ChargeListSource {

ListSource make(const FeeCategories& categories, const QString& condition,
    const QVariantList& values, const QList<ListSource::OrderKey>& order)
{
    ListSource source;
    source.table = QStringLiteral("jimian");
    source.condition = condition;
    source.values = values;
    source.order = order;
    // Without a condition, the count is summed from jimian_blocks rather than by counting jimian;
    // coalesce gives 0 when that table has no rows.
    if (condition.isEmpty()) // every charge: the table of row blocks counts them
        source.countSql = QStringLiteral("SELECT coalesce(sum(rows), 0) FROM jimian_blocks");
    const std::pair<const char*, ListValueKind> head[] = {
        { "单号", ListValueKind::Integer },
        { "姓名", ListValueKind::Text },
        { "父亲姓名", ListValueKind::Text },
        { "母亲姓名", ListValueKind::Text },
        { "性别", ListValueKind::Text },
        { "出生日期", ListValueKind::Date },
        { "收费日期", ListValueKind::DateTime },
    };
    // Each fixed column uses the same text for its heading and its field.
    for (const auto& [field, kind] : head)
        source.columns << ListColumn { QString::fromUtf8(field), QString::fromUtf8(field), kind };
    for (const FeeCategory& category : categories.all()) {
        // A disabled category gets no column. An enabled one is headed by its display name but
        // reads its own field.
        if (category.enabled)
            source.columns << ListColumn { category.displayName, category.field,
                ListValueKind::Money };
    }
    source.columns << ListColumn { QStringLiteral("合计"), QStringLiteral("合计"),
        ListValueKind::Money };
    return source;
}

ListSource allCharges(const FeeCategories& categories)
{
    return make(categories, {}, {}, { { QStringLiteral("收费日期"), true } });
}

} // namespace ChargeListSource
