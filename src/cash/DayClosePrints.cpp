#include "DayClosePrints.h"

#include "Database.h"
#include "SqlDialect.h"

namespace {

// A close is kept by its day, its operator (empty for the whole desk: no operator has an
// empty name) and its shift (0 for a day's close).
QVariantList keyOf(const DayClose& close)
{
    return { SqlDialect::dateText(close.day), close.operatorName.value_or(QStringLiteral("")),
        close.shift ? close.shift->id : 0 };
}

} // namespace

Result<std::optional<QDateTime>> DayClosePrints::firstPrint(const DayClose& close)
{
    const auto found = m_db.firstRow(
        QStringLiteral("SELECT 首次打印 FROM RiJie WHERE 日期 = ? AND 操作员 = ? AND 班次 = ?"),
        keyOf(close));
    if (found.failed())
        return found.error();
    const std::optional<Row>& row = *found;
    if (!row)
        return std::optional<QDateTime>();
    return std::optional<QDateTime>(SqlDialect::dateTimeFromText(row->value(0).toString()));
}

DbError DayClosePrints::recordPrint(
    const DayClose& close, const QDateTime& at, const QString& printedBy)
{
    return m_db.run(
        QStringLiteral("INSERT INTO RiJie (日期, 操作员, 班次, 首次打印, 打印人, 打印次数) "
                       "VALUES (?, ?, ?, ?, ?, 1) ON CONFLICT (日期, 操作员, 班次) "
                       "DO UPDATE SET 打印次数 = RiJie.打印次数 + 1"),
        keyOf(close) << SqlDialect::dateTimeText(at) << printedBy);
}
