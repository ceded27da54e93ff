/*
 * Maps charge records to rows of the jimian table, ordered by rowid. Reads go through readOne,
 * which binds values and turns the first row into a ChargeRecord, and writes bind values from
 * valuesOf in fieldList's column order. Money is stored as integer units, and absent amounts,
 * names and dates as SQL NULL. Counts and positions use the per-block row counts in jimian_blocks
 * while that query succeeds, and fall back to counting jimian's rows for the rest of the object's
 * life once it fails.
 */
#include "ChargeTable.h"

#include "Database.h"
#include "FeeCategories.h"
#include "LikePattern.h"
#include "SqlDialect.h"

#include <QSqlQuery>

namespace {

// Every field of a charge, in the order they are read and written.
const QString& fieldList()
{
    // Built once: seven fixed fields, one per fee category, then the total, so a row has 8 + count
    // fields.
    static const QString list = [] {
        QString fields = QStringLiteral("单号,姓名,父亲姓名,母亲姓名,性别,出生日期,收费日期");
        for (const QString& field : FeeCategories::fields())
            fields += u',' + field;
        return fields + QStringLiteral(",合计");
    }();
    return list;
}

const QString& selectRow()
{
    // rowid comes first, so recordFrom reads it at column 0 and each field one column later than
    // in fieldList; the trailing space lets callers append clauses directly.
    static const QString sql
        = QStringLiteral("SELECT ") + SqlDialect::rowId + u',' + fieldList() + QStringLiteral(" FROM jimian ");
    return sql;
}

QVariant moneyValue(const std::optional<Money>& amount)
{
    // A typed null keeps an absent amount NULL rather than 0, so a blank box and a zero amount
    // stay apart.
    return amount ? QVariant(amount->units()) : QVariant(QMetaType::fromType<qint64>());
}

std::optional<Money> moneyFrom(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return Money::fromUnits(value.toLongLong());
}

QVariant textValue(const QString& text)
{
    // Only a null QString becomes NULL; an empty string is stored as empty text.
    return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

ChargeRecord recordFrom(const QSqlQuery& query)
{
    ChargeRecord record;
    // Columns follow selectRow: rowid, the seven fixed fields at 1 to 7, amounts at 8 + i, then
    // the total.
    record.rowId = query.value(0).toLongLong();
    record.number = query.value(1).toLongLong();
    record.name = query.value(2).toString();
    record.father = query.value(3).toString();
    record.mother = query.value(4).toString();
    record.sex = query.value(5).toString();
    record.birthDate = SqlDialect::dateFromText(query.value(6).toString());
    record.chargedAt = SqlDialect::dateTimeFromText(query.value(7).toString());
    for (int i = 0; i < FeeCategories::count; ++i)
        record.amounts[size_t(i)] = moneyFrom(query.value(8 + i));
    record.total = moneyFrom(query.value(8 + FeeCategories::count));
    return record;
}

constexpr int rowsPerBlock = 1024; // as kept by the triggers of jimian

} // namespace

std::optional<ChargeRecord> ChargeTable::readOne(const QString& sql, const QVariantList& values,
                                                 DbError* error)
{
    // The error is written back even on success; the record is nullopt when the query fails or
    // returns no row, and only the first row is read.
    QSqlQuery& query = m_db.statement(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    const DbError result = m_db.exec(query);
    if (error)
        *error = result;
    std::optional<ChargeRecord> record;
    if (!result.failed() && query.next())
        record = recordFrom(query);
    // finish() releases the result set, so the statement held by m_db can run again.
    query.finish();
    return record;
}

std::optional<qint64> ChargeTable::readRowId(const QString& sql, const QVariantList& values,
                                             DbError* error)
{
    // The first column of the first row is read as a rowid; no row gives nullopt.
    const auto row = m_db.firstRow(sql, values, error);
    if (!row)
        return std::nullopt;
    return row->value(0).toLongLong();
}

std::optional<ChargeRecord> ChargeTable::first(DbError* error)
{
    return readOne(selectRow() + QStringLiteral("ORDER BY rowid LIMIT 1"), {}, error);
}

std::optional<ChargeRecord> ChargeTable::last(DbError* error)
{
    return readOne(selectRow() + QStringLiteral("ORDER BY rowid DESC LIMIT 1"), {}, error);
}

// after and before give the next and previous charge in rowid order, nullopt past either end.
std::optional<ChargeRecord> ChargeTable::after(qint64 rowId, DbError* error)
{
    return readOne(selectRow() + QStringLiteral("WHERE rowid > ? ORDER BY rowid LIMIT 1"), { rowId },
                   error);
}

std::optional<ChargeRecord> ChargeTable::before(qint64 rowId, DbError* error)
{
    return readOne(selectRow() + QStringLiteral("WHERE rowid < ? ORDER BY rowid DESC LIMIT 1"),
                   { rowId }, error);
}

std::optional<ChargeRecord> ChargeTable::byRowId(qint64 rowId, DbError* error)
{
    return readOne(selectRow() + QStringLiteral("WHERE rowid = ?"), { rowId }, error);
}

qint64 ChargeTable::count(DbError* error)
{
    DbError result;
    // The block sums give the count without scanning jimian; coalesce turns an empty block table
    // into 0.
    if (m_hasBlocks) {
        const auto row = m_db.firstRow(
            QStringLiteral("SELECT coalesce(sum(rows), 0) FROM jimian_blocks"), {}, &result);
        if (!result.failed()) {
            if (error)
                *error = result;
            return row ? row->value(0).toLongLong() : 0;
        }
        m_hasBlocks = false; // a file from elsewhere: count the rows themselves
    }
    // The error returned is the fallback's, so a failed block query is not reported on its own.
    const auto row = m_db.firstRow(QStringLiteral("SELECT count(*) FROM jimian"), {}, &result);
    if (error)
        *error = result;
    return row ? row->value(0).toLongLong() : 0;
}

qint64 ChargeTable::positionOf(qint64 rowId, DbError* error)
{
    DbError result;
    if (m_hasBlocks) {
        // Position is the number of rows before rowId. For rowId 2050, block is 2, so it adds the
        // rows of blocks 0 and 1 from jimian_blocks to the rows with rowid in [2048, 2050). This
        // holds only while the blocks are keyed by rowid / rowsPerBlock.
        const qint64 block = rowId / rowsPerBlock;
        const auto row = m_db.firstRow(
            QStringLiteral("SELECT (SELECT coalesce(sum(rows), 0) FROM jimian_blocks WHERE block < ?)"
                           " + (SELECT count(*) FROM jimian WHERE rowid >= ? AND rowid < ?)"),
            { block, block * rowsPerBlock, rowId }, &result);
        if (!result.failed()) {
            if (error)
                *error = result;
            return row ? row->value(0).toLongLong() : 0;
        }
        m_hasBlocks = false;
    }
    const auto row = m_db.firstRow(QStringLiteral("SELECT count(*) FROM jimian WHERE rowid < ?"),
                                   { rowId }, &result);
    if (error)
        *error = result;
    return row ? row->value(0).toLongLong() : 0;
}

QVariantList ChargeTable::valuesOf(const ChargeRecord& record) const
{
    // The order matches fieldList, and an invalid date is bound as a typed null.
    QVariantList values { record.number,
                          textValue(record.name),
                          textValue(record.father),
                          textValue(record.mother),
                          textValue(record.sex),
                          record.birthDate.isValid() ? QVariant(SqlDialect::dateText(record.birthDate))
                                                     : QVariant(QMetaType::fromType<QString>()),
                          record.chargedAt.isValid()
                              ? QVariant(SqlDialect::dateTimeText(record.chargedAt))
                              : QVariant(QMetaType::fromType<QString>()) };
    for (const auto& amount : record.amounts)
        values << moneyValue(amount);
    values << moneyValue(record.total);
    return values;
}

DbError ChargeTable::insert(ChargeRecord& record)
{
    // One ? plus 7 + count more gives 8 + count placeholders, one per field of fieldList.
    static const QString sql = QStringLiteral("INSERT INTO jimian (") + fieldList()
        + QStringLiteral(") VALUES (?") + QStringLiteral(",?").repeated(7 + FeeCategories::count)
        + u')';
    QSqlQuery& query = m_db.statement(sql);
    const QVariantList values = valuesOf(record);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    const DbError error = m_db.exec(query);
    // rowId changes from 0 only on success, and ChargeSaver reads a 0 rowId as a new charge.
    if (!error.failed())
        record.rowId = query.lastInsertId().toLongLong();
    query.finish();
    return error;
}

DbError ChargeTable::update(const ChargeRecord& record)
{
    static const QString sql = [] {
        QString assignments;
        // Each field of fieldList becomes field=?, and rowid is bound last for the WHERE clause,
        // after the values in valuesOf order.
        for (const QString& field : fieldList().split(u','))
            assignments += (assignments.isEmpty() ? QString() : QStringLiteral(",")) + field + QStringLiteral("=?");
        return QStringLiteral("UPDATE jimian SET ") + assignments + QStringLiteral(" WHERE rowid = ?");
    }();
    QSqlQuery& query = m_db.statement(sql);
    QVariantList values = valuesOf(record);
    values << record.rowId;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    const DbError error = m_db.exec(query);
    query.finish();
    return error;
}

DbError ChargeTable::remove(qint64 rowId)
{
    QSqlQuery& query = m_db.statement(QStringLiteral("DELETE FROM jimian WHERE rowid = ?"));
    query.bindValue(0, rowId);
    const DbError error = m_db.exec(query);
    query.finish();
    return error;
}

std::optional<qint64> ChargeTable::findNumber(qint64 number, DbError* error)
{
    // With duplicate numbers, the lowest rowid wins.
    return readRowId(QStringLiteral("SELECT rowid FROM jimian WHERE 单号 = ? ORDER BY rowid LIMIT 1"),
                     { number }, error);
}

std::optional<qint64> ChargeTable::findName(const QString& typed, DbError* error)
{
    // A pattern with wildcards is converted for LIKE, with backslash as the escape; otherwise the
    // name must match whole, compared under NOCASE.
    if (LikePattern::hasWildcard(typed))
        return readRowId(QStringLiteral("SELECT rowid FROM jimian WHERE 姓名 LIKE ? ESCAPE '\\' "
                                        "ORDER BY rowid LIMIT 1"),
                         { LikePattern::fromOperatorPattern(typed) }, error);
    return readRowId(QStringLiteral("SELECT rowid FROM jimian WHERE 姓名 = ? COLLATE NOCASE "
                                    "ORDER BY rowid LIMIT 1"),
                     { typed }, error);
}
