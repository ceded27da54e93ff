#include "ItemTable.h"

#include "Database.h"
#include "LikePattern.h"
#include "SqlDialect.h"

namespace {

const QString selectItems
    = QStringLiteral("SELECT rowid,编号,名称,拼音码,单价,单位,费用归类,备注 FROM XiangMu ");

// An empty box is stored as null, as a cleared field is.
QVariant textValue(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariantList valuesOf(const FeeItem& item)
{
    return { item.number, item.name, textValue(item.pinyin),
        item.price ? QVariant(item.price->units()) : QVariant(), textValue(item.unit),
        textValue(item.category), textValue(item.remark) };
}

FeeItem itemFrom(const Query& query)
{
    FeeItem item;
    item.rowId = query.int64(0);
    item.number = query.text(1);
    item.name = query.text(2);
    item.pinyin = query.text(3);
    if (!query.isNull(4))
        item.price = Money::fromUnits(query.int64(4));
    item.unit = query.text(5);
    item.category = query.text(6);
    item.remark = query.text(7);
    return item;
}

Result<QList<FeeItem>> readItems(Database& db, const QString& sql, const QVariantList& values)
{
    QList<FeeItem> items;
    Query query = db.query(sql, values);
    while (query.next())
        items.append(itemFrom(query));
    if (query.error().failed())
        return query.error();
    return items;
}

} // namespace

Result<QList<FeeItem>> ItemTable::all()
{
    return readItems(m_db, selectItems + QStringLiteral("ORDER BY rowid"), {});
}

Result<QList<FeeItem>> ItemTable::ofCategory(const QString& category)
{
    return where(QStringLiteral("费用归类 = ?"), { category });
}

Result<QList<FeeItem>> ItemTable::where(const QString& condition, const QVariantList& values)
{
    return readItems(m_db,
        selectItems + QStringLiteral("WHERE ") + condition + QStringLiteral(" ORDER BY rowid"),
        values);
}

Result<QList<qint64>> ItemTable::rowIdsWhere(const QString& condition, const QVariantList& values)
{
    QList<qint64> rowIds;
    Query query = m_db.query(QStringLiteral("SELECT rowid FROM XiangMu WHERE ") + condition
            + QStringLiteral(" ORDER BY rowid"),
        values);
    while (query.next())
        rowIds.append(query.int64(0));
    if (query.error().failed())
        return query.error();
    return rowIds;
}

const SqlDialect& ItemTable::dialect() const
{
    return m_db.dialect();
}

Result<std::optional<FeeItem>> ItemTable::byRowId(qint64 rowId)
{
    const Result<QList<FeeItem>> items = where(QStringLiteral("rowid = ?"), { rowId });
    if (items.failed())
        return items.error();
    return items->isEmpty() ? std::nullopt : std::optional<FeeItem>(items->first());
}

Result<bool> ItemTable::exists(const QString& condition, const QString& value)
{
    const auto found = m_db.firstRow(
        QStringLiteral("SELECT 1 FROM XiangMu WHERE ") + condition + QStringLiteral(" LIMIT 1"),
        { value });
    if (found.failed())
        return found.error();
    return found->has_value();
}

Result<bool> ItemTable::numberTaken(const QString& number)
{
    return exists(QStringLiteral("编号 = ?"), number);
}

Result<bool> ItemTable::nameTaken(const QString& name)
{
    return exists(QStringLiteral("名称 = ?"), name);
}

DbError ItemTable::insert(FeeItem& item)
{
    const auto row = m_db.firstRow(QStringLiteral("INSERT INTO XiangMu "
                                                  "(编号,名称,拼音码,单价,单位,费用归类,备注) "
                                                  "VALUES (?,?,?,?,?,?,?) RETURNING rowid"),
        valuesOf(item));
    if (row.failed())
        return row.error();
    if (*row)
        item.rowId = (*row)->value(0).toLongLong();
    return {};
}

DbError ItemTable::update(const FeeItem& item)
{
    QVariantList values = valuesOf(item);
    values << item.rowId;
    return m_db.run(QStringLiteral("UPDATE XiangMu SET 编号=?,名称=?,拼音码=?,单价=?,单位=?,"
                                   "费用归类=?,备注=? WHERE rowid = ?"),
        values);
}

DbError ItemTable::remove(qint64 rowId)
{
    return m_db.run(QStringLiteral("DELETE FROM XiangMu WHERE rowid = ?"), { rowId });
}

Result<std::optional<qint64>> ItemTable::firstRowId(
    const QString& condition, QVariantList values, const QString& category)
{
    QString sql = QStringLiteral("SELECT rowid FROM XiangMu WHERE ") + condition;
    if (!category.isEmpty()) {
        sql += QStringLiteral(" AND 费用归类 = ?");
        values << category;
    }
    const auto found = m_db.firstRow(sql + QStringLiteral(" ORDER BY rowid LIMIT 1"), values);
    if (found.failed())
        return found.error();
    const std::optional<Row>& row = *found;
    return row ? std::optional<qint64>(row->value(0).toLongLong()) : std::nullopt;
}

Result<std::optional<qint64>> ItemTable::findNumber(const QString& number, const QString& category)
{
    return firstRowId(QStringLiteral("编号 = ?"), { number }, category);
}

Result<std::optional<qint64>> ItemTable::findNameContaining(
    const QString& typed, const QString& category)
{
    return firstRowId(dialect().likeIgnoringCase(QStringLiteral("名称")),
        { u'%' + LikePattern::fromOperatorPattern(typed) + u'%' }, category);
}
