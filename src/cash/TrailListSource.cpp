/*
 * Builds the ListSource for the change trail over ChargeAudit::table: a time window, an optional
 * operator filter, six fixed columns, then a before/after money pair for each enabled category and
 * one for the total. hasRows probes that same table, condition and values with a one-row query.
 */
#include "TrailListSource.h"

#include "ChargeAudit.h"
#include "Database.h"
#include "FeeCategories.h"
#include "SqlDialect.h"

namespace TrailListSource {

ListSource make(const FeeCategories& categories, const QDateTime& from, const QDateTime& to,
    const std::optional<QString>& operatorName)
{
    ListSource source;
    source.table = ChargeAudit::table;
    // The window is half-open, so a row stamped exactly at `to` is left out, and back-to-back
    // periods never share a row.
    source.condition = QStringLiteral("时间 >= ? AND 时间 < ?");
    source.values = { SqlDialect::dateTimeText(from), SqlDialect::dateTimeText(to) };
    if (operatorName) {
        source.condition += QStringLiteral(" AND 操作员 = ?");
        source.values << *operatorName;
    }
    source.order = { { QStringLiteral("时间"), true } };
    const std::pair<const char*, ListValueKind> head[] = {
        { "时间", ListValueKind::DateTime },
        { "操作员", ListValueKind::Text },
        { "操作", ListValueKind::Text },
        { "单号", ListValueKind::Integer },
        { "姓名", ListValueKind::Text },
        { "说明", ListValueKind::Text },
    };
    for (const auto& [field, kind] : head)
        source.columns << ListColumn { QString::fromUtf8(field), QString::fromUtf8(field), kind };
    // Each amount before and after side by side, so a change reads at a glance.
    auto amount = [&](int category, const QString& name) {
        source.columns << ListColumn { u'原' + name, ChargeAudit::beforeField(category),
            ListValueKind::Money };
        source.columns << ListColumn { name, ChargeAudit::afterField(category),
            ListValueKind::Money };
    };
    // With two enabled categories this gives the 6 fixed columns, two category pairs and then the
    // 合计 pair: 12 columns in all.
    for (const FeeCategory& category : categories.all()) {
        if (category.enabled)
            amount(category.index, category.displayName);
    }
    // FeeCategories::count goes in as the category index of the totals pair, so the totals always
    // come after every category pair.
    amount(FeeCategories::count, QStringLiteral("合计"));
    return source;
}

Result<bool> hasRows(Database& db, const ListSource& source)
{
    // LIMIT 1 stops at the first match. A failed query passes its error on; otherwise the result
    // is true exactly when a row came back.
    const auto found = db.firstRow(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(source.table, source.condition),
        source.values);
    if (found.failed())
        return found.error();
    return found->has_value();
}

} // namespace TrailListSource
