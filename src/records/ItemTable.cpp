/*
 * Reads and writes table XiangMu. Every item read goes through selectItems and itemFrom, so the
 * columns arrive in one fixed order that itemFrom reads by position. where, byRowId and ofCategory
 * each add a condition and sort by rowid. Reads report a failure only through the optional error
 * pointer, while still returning the rows read before it; writes return the DbError.
 */
#include "ItemTable.h"

#include "Database.h"
#include "LikePattern.h"
#include "SqlDialect.h"

namespace {

// The trailing space lets "WHERE" or "ORDER BY" follow directly. The column order is the one
// itemFrom reads at positions 0 to 7.
const QString selectItems
    = QStringLiteral("SELECT rowid,编号,名称,拼音码,单价,单位,费用归类,备注 FROM XiangMu ");

// An empty box is stored as null, as a cleared field is.
QVariant textValue(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariantList valuesOf(const FeeItem& item)
{
    // Number and name are bound as they stand, even when empty; the other texts become null when
    // empty; the price is stored as Money's whole units.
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
    // A null price stays an empty optional, so "no price" and a price of zero remain distinct.
    if (!query.isNull(4))
        item.price = Money::fromUnits(query.int64(4));
    item.unit = query.text(5);
    item.category = query.text(6);
    item.remark = query.text(7);
    return item;
}

QList<FeeItem> readItems(
    Database& db, const QString& sql, const QVariantList& values, DbError* error)
{
    QList<FeeItem> items;
    Query query = db.query(sql, values);
    // Rows read before a failure are kept. The caller learns of the failure only through error.
    while (query.next())
        items.append(itemFrom(query));
    if (error)
        *error = query.error();
    return items;
}

} // namespace

QList<FeeItem> ItemTable::all(DbError* error)
{
    return readItems(m_db, selectItems + QStringLiteral("ORDER BY rowid"), {}, error);
}

QList<FeeItem> ItemTable::ofCategory(const QString& category, DbError* error)
{
    return where(QStringLiteral("费用归类 = ?"), { category }, error);
}

QList<FeeItem> ItemTable::where(
    const QString& condition, const QVariantList& values, DbError* error)
{
    return readItems(m_db,
        selectItems + QStringLiteral("WHERE ") + condition + QStringLiteral(" ORDER BY rowid"),
        values, error);
}

QList<qint64> ItemTable::rowIdsWhere(
    const QString& condition, const QVariantList& values, DbError* error)
{
    QList<qint64> rowIds;
    Query query = m_db.query(QStringLiteral("SELECT rowid FROM XiangMu WHERE ") + condition
            + QStringLiteral(" ORDER BY rowid"),
        values);
    while (query.next())
        rowIds.append(query.int64(0));
    if (error)
        *error = query.error();
    return rowIds;
}

const SqlDialect& ItemTable::dialect() const
{
    return m_db.dialect();
}

std::optional<FeeItem> ItemTable::byRowId(qint64 rowId, DbError* error)
{
    const QList<FeeItem> items = where(QStringLiteral("rowid = ?"), { rowId }, error);
    // rowid is unique, so the list holds at most one item.
    return items.isEmpty() ? std::nullopt : std::optional<FeeItem>(items.first());
}

bool ItemTable::exists(const QString& condition, const QString& value, DbError* error)
{
    const auto found = m_db.firstRow(
        QStringLiteral("SELECT 1 FROM XiangMu WHERE ") + condition + QStringLiteral(" LIMIT 1"),
        { value });
    if (error)
        *error = found.error();
    // A failed read also gives false, so only error tells "not found" apart from "could not look".
    return found.valueOr(std::nullopt).has_value();
}

bool ItemTable::numberTaken(const QString& number, DbError* error)
{
    return exists(QStringLiteral("编号 = ?"), number, error);
}

bool ItemTable::nameTaken(const QString& name, DbError* error)
{
    return exists(QStringLiteral("名称 = ?"), name, error);
}

DbError ItemTable::insert(FeeItem& item)
{
    const auto row = m_db.firstRow(QStringLiteral("INSERT INTO XiangMu "
                                                  "(编号,名称,拼音码,单价,单位,费用归类,备注) "
                                                  "VALUES (?,?,?,?,?,?,?) RETURNING rowid"),
        valuesOf(item));
    if (row.failed())
        return row.error();
    // When the insert returns no row, rowId keeps its old value.
    if (*row)
        item.rowId = (*row)->value(0).toLongLong();
    return {};
}

DbError ItemTable::update(const FeeItem& item)
{
    QVariantList values = valuesOf(item);
    // The rowid is bound last, to the eighth ?, the one in the WHERE after the seven SET values.
    values << item.rowId;
    return m_db.run(QStringLiteral("UPDATE XiangMu SET 编号=?,名称=?,拼音码=?,单价=?,单位=?,"
                                   "费用归类=?,备注=? WHERE rowid = ?"),
        values);
}

DbError ItemTable::remove(qint64 rowId)
{
    return m_db.run(QStringLiteral("DELETE FROM XiangMu WHERE rowid = ?"), { rowId });
}

std::optional<qint64> ItemTable::firstRowId(
    const QString& condition, QVariantList values, const QString& category, DbError* error)
{
    QString sql = QStringLiteral("SELECT rowid FROM XiangMu WHERE ") + condition;
    // An empty category means any category. Otherwise its value is appended after the caller's
    // values, matching the order of the ? marks.
    if (!category.isEmpty()) {
        sql += QStringLiteral(" AND 费用归类 = ?");
        values << category;
    }
    const auto found = m_db.firstRow(sql + QStringLiteral(" ORDER BY rowid LIMIT 1"), values);
    if (error)
        *error = found.error();
    const std::optional<Row> row = found.valueOr(std::nullopt);
    return row ? std::optional<qint64>(row->value(0).toLongLong()) : std::nullopt;
}

std::optional<qint64> ItemTable::findNumber(
    const QString& number, const QString& category, DbError* error)
{
    return firstRowId(QStringLiteral("编号 = ?"), { number }, category, error);
}

std::optional<qint64> ItemTable::findNameContaining(
    const QString& typed, const QString& category, DbError* error)
{
    // The operator's text is first turned into a LIKE pattern, then wrapped in % on both sides so
    // it matches anywhere in the name, with case handled by the dialect.
    return firstRowId(dialect().likeIgnoringCase(QStringLiteral("名称")),
        { u'%' + LikePattern::fromOperatorPattern(typed) + u'%' }, category, error);
}
