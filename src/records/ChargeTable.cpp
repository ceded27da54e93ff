#include "ChargeTable.h"

#include "Database.h"
#include "FeeCategories.h"
#include "LikePattern.h"
#include "SearchGrams.h"
#include "SqlDialect.h"

namespace {

// Up to this many receipts holding a character are read before a name fragment's first scan.
constexpr qint64 rareCharacterReceipts = 64;

// The fields of the charge itself, in the order they are read and written.
QStringList chargeFields()
{
    QStringList fields { QStringLiteral("单号"), QStringLiteral("姓名"), QStringLiteral("父亲姓名"),
        QStringLiteral("母亲姓名"), QStringLiteral("性别"), QStringLiteral("出生日期"),
        QStringLiteral("收费日期") };
    for (const QString& field : FeeCategories::fields())
        fields << field;
    return fields << QStringLiteral("合计");
}

// Who took the receipt and in which shift (written once, by the insert), and who changed it
// last (by updates).
const QString takenByField = QStringLiteral("收费员");
const QString shiftField = QStringLiteral("班次");
const QStringList editFields { QStringLiteral("修改员"), QStringLiteral("修改时间") };

QString selectRow(const char* rest)
{
    const QStringList fields = chargeFields() << takenByField << editFields << shiftField;
    return QStringLiteral("SELECT rowid,") + fields.join(u',') + QStringLiteral(" FROM jimian ")
        + QLatin1String(rest);
}

// The statements, written once.
struct Sql {
    QString first = selectRow("ORDER BY rowid LIMIT 1");
    QString last = selectRow("ORDER BY rowid DESC LIMIT 1");
    QString after = selectRow("WHERE rowid > ? ORDER BY rowid LIMIT 1");
    QString before = selectRow("WHERE rowid < ? ORDER BY rowid DESC LIMIT 1");
    QString byRowId = selectRow("WHERE rowid = ?");
    QString bySaveToken = selectRow("WHERE SaveToken = ?");
    QString insert = [] {
        const QStringList fields = chargeFields()
            << takenByField << QStringLiteral("SaveToken") << shiftField;
        return QStringLiteral("INSERT INTO jimian (") + fields.join(u',')
            + QStringLiteral(") VALUES (") + QStringLiteral("?,").repeated(fields.size()).chopped(1)
            + QStringLiteral(") ON CONFLICT DO NOTHING RETURNING rowid");
    }();
    QString update = [] {
        const QStringList fields = chargeFields() << editFields;
        return QStringLiteral("UPDATE jimian SET ") + fields.join(QStringLiteral("=?,"))
            + QStringLiteral("=? WHERE rowid = ?");
    }();
};

const Sql& sql()
{
    static const Sql statements;
    return statements;
}

QVariant moneyValue(const std::optional<Money>& amount)
{
    return amount ? QVariant(amount->units()) : QVariant();
}

QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

QVariant momentValue(const QDateTime& moment)
{
    return moment.isValid() ? QVariant(SqlDialect::dateTimeText(moment)) : QVariant();
}

ChargeRecord recordFrom(const Query& query)
{
    ChargeRecord record;
    record.rowId = query.int64(0);
    record.number = query.int64(1);
    record.name = query.text(2);
    record.father = query.text(3);
    record.mother = query.text(4);
    record.sex = query.text(5);
    record.birthDate = SqlDialect::dateFromText(query.text(6));
    record.chargedAt = SqlDialect::dateTimeFromText(query.text(7));
    for (int i = 0; i <= FeeCategories::count; ++i) {
        std::optional<Money> amount;
        if (!query.isNull(8 + i))
            amount = Money::fromUnits(query.int64(8 + i));
        if (i < FeeCategories::count)
            record.amounts[size_t(i)] = amount;
        else
            record.total = amount;
    }
    record.takenBy = query.text(24);
    record.editedBy = query.text(25);
    record.editedAt = SqlDialect::dateTimeFromText(query.text(26));
    record.shiftId = query.int64(27);
    return record;
}

constexpr int rowsPerBlock = 1024; // as kept by the triggers of jimian

} // namespace

Result<std::optional<ChargeRecord>> ChargeTable::readOne(
    const QString& statement, const QVariantList& values)
{
    Query query = m_db.query(statement, values);
    std::optional<ChargeRecord> record;
    if (query.next())
        record = recordFrom(query);
    if (query.error().failed())
        return query.error();
    return record;
}

Result<std::optional<qint64>> ChargeTable::readRowId(
    const QString& statement, const QVariantList& values)
{
    Query query = m_db.query(statement, values);
    std::optional<qint64> rowId;
    if (query.next())
        rowId = query.int64(0);
    if (query.error().failed())
        return query.error();
    return rowId;
}

Result<std::optional<ChargeRecord>> ChargeTable::first()
{
    return readOne(sql().first, {});
}

Result<std::optional<ChargeRecord>> ChargeTable::last()
{
    return readOne(sql().last, {});
}

Result<std::optional<ChargeRecord>> ChargeTable::after(qint64 rowId)
{
    return readOne(sql().after, { rowId });
}

Result<std::optional<ChargeRecord>> ChargeTable::before(qint64 rowId)
{
    return readOne(sql().before, { rowId });
}

Result<std::optional<ChargeRecord>> ChargeTable::byRowId(qint64 rowId)
{
    return readOne(sql().byRowId, { rowId });
}

Result<std::optional<ChargeRecord>> ChargeTable::byRowIdForChange(qint64 rowId)
{
    return readOne(sql().byRowId + m_db.dialect().lockingRead(), { rowId });
}

namespace {

Result<qint64> countOf(const Result<std::optional<qint64>>& read)
{
    if (read.failed())
        return read.error();
    return read->value_or(0);
}

} // namespace

Result<qint64> ChargeTable::count()
{
    if (m_hasBlocks) {
        const auto rows
            = readRowId(QStringLiteral("SELECT coalesce(sum(rows), 0) FROM jimian_blocks"), {});
        if (!rows.failed() || rows.error().isUnreachable())
            return countOf(rows);
        m_hasBlocks = false; // a file from elsewhere: count the rows themselves
    }
    return countOf(readRowId(QStringLiteral("SELECT count(*) FROM jimian"), {}));
}

Result<qint64> ChargeTable::positionOf(qint64 rowId)
{
    if (m_hasBlocks) {
        const qint64 block = rowId / rowsPerBlock;
        const auto position = readRowId(
            QStringLiteral(
                "SELECT (SELECT coalesce(sum(rows), 0) FROM jimian_blocks WHERE block < ?)"
                " + (SELECT count(*) FROM jimian WHERE rowid >= ? AND rowid < ?)"),
            { block, block * rowsPerBlock, rowId });
        if (!position.failed() || position.error().isUnreachable())
            return countOf(position);
        m_hasBlocks = false;
    }
    return countOf(
        readRowId(QStringLiteral("SELECT count(*) FROM jimian WHERE rowid < ?"), { rowId }));
}

QVariantList ChargeTable::valuesOf(const ChargeRecord& record) const
{
    QVariantList values { record.number, textValue(record.name), textValue(record.father),
        textValue(record.mother), textValue(record.sex),
        record.birthDate.isValid() ? QVariant(SqlDialect::dateText(record.birthDate)) : QVariant(),
        momentValue(record.chargedAt) };
    for (const auto& amount : record.amounts)
        values << moneyValue(amount);
    values << moneyValue(record.total);
    return values;
}

DbError ChargeTable::insert(ChargeRecord& record)
{
    // A taken number (or save token) writes nothing and returns no row, without failing:
    // a failed statement would spoil a server's transaction, which must go on.
    const QVariantList values = valuesOf(record)
        << textValue(record.takenBy) << (record.saveToken ? QVariant(record.saveToken) : QVariant())
        << (record.shiftId ? QVariant(record.shiftId) : QVariant());
    const auto rowId = readRowId(sql().insert, values);
    if (rowId.failed())
        return rowId.error();
    if (!*rowId)
        return { DbError::Kind::DuplicateKey,
            QStringLiteral("单号“%1”已被使用。").arg(record.number) };
    record.rowId = **rowId;
    return {};
}

Result<std::optional<ChargeRecord>> ChargeTable::findSaved(qint64 saveToken)
{
    auto stored = readOne(sql().bySaveToken, { saveToken });
    if (stored.failed() || !*stored)
        return stored;
    std::optional<ChargeRecord> record = std::move(stored).value();
    record->saveToken = saveToken;
    return record;
}

DbError ChargeTable::update(const ChargeRecord& record)
{
    QVariantList values = valuesOf(record);
    values << textValue(record.editedBy) << momentValue(record.editedAt) << record.rowId;
    return m_db.run(sql().update, values);
}

DbError ChargeTable::remove(qint64 rowId)
{
    return m_db.run(QStringLiteral("DELETE FROM jimian WHERE rowid = ?"), { rowId });
}

Result<std::optional<qint64>> ChargeTable::findNumber(qint64 number)
{
    return readRowId(
        QStringLiteral("SELECT rowid FROM jimian WHERE 单号 = ? ORDER BY rowid LIMIT 1"),
        { number });
}

Result<std::optional<qint64>> ChargeTable::findName(const QString& typed)
{
    const SqlDialect& dialect = m_db.dialect();
    if (!LikePattern::hasWildcard(typed))
        return readRowId(QStringLiteral("SELECT rowid FROM jimian WHERE ")
                + dialect.equalsIgnoringCase(QStringLiteral("姓名"))
                + QStringLiteral(" ORDER BY rowid LIMIT 1"),
            { typed });

    // The first match in row order. Two plans compete: the row-order scan, quick when
    // matches are common, and an index, quick when they are few: the name index for a fixed
    // beginning, the index of name characters for a pattern that begins with a wildcard.
    // Both are run in turns on doubling stretches, so the search costs a small multiple of
    // the better plan without knowing beforehand which it is, and never reads and sorts
    // every match to return one. A pattern without a single character of its own (all
    // wildcards) can only be checked row by row, and that scan stops at the first match.
    const QString pattern = LikePattern::fromOperatorPattern(typed);
    const QString table = dialect.withoutIndex(QStringLiteral("jimian"));
    const QString nameMatches = dialect.likeIgnoringCase(QStringLiteral("姓名"));
    const bool leadingWildcard = LikePattern::startsWithWildcard(typed);
    const QList<qint64> grams = leadingWildcard ? SearchGrams::ofName(typed) : QList<qint64>();
    if (leadingWildcard && grams.isEmpty())
        return readRowId(QStringLiteral("SELECT rowid FROM ") + table + QStringLiteral(" WHERE ")
                + nameMatches + QStringLiteral(" ORDER BY rowid LIMIT 1"),
            { pattern });

    DbError result;
    const auto finish = [&](std::optional<qint64> rowId) -> Result<std::optional<qint64>> {
        if (result.failed())
            return result;
        return rowId;
    };
    // The index's turn: up to `entries` of its entries. Decided when it holds fewer (then
    // they are every candidate): the first match among them, or none.
    std::optional<std::optional<qint64>> decided;
    const auto probeNameIndex = [&](qint64 entries) {
        Query probe = m_db.query(
            QStringLiteral("SELECT count(*), min(rowid) FROM (SELECT rowid FROM jimian WHERE ")
                + dialect.likeByIndex(QStringLiteral("姓名"))
                + QStringLiteral(" LIMIT ?) AS found"),
            { pattern, entries });
        if (probe.next() && probe.int64(0) < entries)
            decided.emplace(probe.int64(0) == 0 ? std::nullopt : std::optional(probe.int64(1)));
        result = probe.error();
    };
    // Each character's receipts are counted up to the limit. A character whose receipts
    // were all counted holds every match among them: the first of those that matches the
    // whole pattern is the answer (-1 when every character is too common to tell). The
    // first such character is taken, not always the rarest: its candidates are fewer than
    // the limit all the same. One statement, one trip to a server; the characters and the
    // pattern reach it as rows of its own, so that a server plans it once for every name
    // rather than again for each.
    const auto probeCharacters = [&](qint64 entries) {
        const auto receiptsHolding = [](int place) {
            return SearchGrams::receiptsHolding(
                QStringLiteral("(SELECT gram FROM typed WHERE place = %1)").arg(place));
        };
        const QString matches = dialect.likePattern(
            QStringLiteral("姓名"), QStringLiteral("(SELECT value FROM typed_pattern)"));
        QStringList typed;
        QStringList counts;
        QString choice = QStringLiteral("CASE");
        for (int place = 0; place < grams.size(); ++place) {
            typed << QStringLiteral("(%1, CAST(? AS BIGINT))").arg(place);
            counts << QStringLiteral("(SELECT count(*) FROM (%1 LIMIT %2) AS g) AS held%3")
                          .arg(receiptsHolding(place))
                          .arg(entries)
                          .arg(place);
            choice += QStringLiteral(" WHEN held%1 < %2 THEN (SELECT rowid FROM jimian WHERE %3 "
                                     "AND %4 ORDER BY rowid LIMIT 1)")
                          .arg(place)
                          .arg(entries)
                          .arg(dialect.rowIdAmong(receiptsHolding(place)), matches);
        }
        QVariantList values(grams.cbegin(), grams.cend());
        Query probe = m_db.query(
            QStringLiteral("WITH typed(place, gram) AS (VALUES %1), typed_pattern(value) AS "
                           "(SELECT CAST(? AS TEXT)) SELECT %2 ELSE -1 END FROM (SELECT %3) AS "
                           "counted")
                .arg(typed.join(u','), choice, counts.join(u',')),
            values << pattern);
        if (!probe.next()) {
            result = probe.error();
            return;
        }
        if (probe.isNull(0))
            decided.emplace(std::nullopt);
        else if (probe.int64(0) >= 0)
            decided.emplace(probe.int64(0));
    };
    // Each stretch's statement also reads the last row id, so that the common case, a
    // match in the first stretch, is one statement (a round trip to a server); two for a
    // pattern that begins with a wildcard, whose characters are looked at first.
    const QString scan = QStringLiteral("SELECT (SELECT rowid FROM ") + table
        + QStringLiteral(" WHERE rowid > ? AND rowid <= ? AND ") + nameMatches
        + QStringLiteral(" ORDER BY rowid LIMIT 1), (SELECT max(rowid) FROM jimian)");
    // A rare character answers before any scan, which would read every row it covers to
    // find nothing: an absent name, or one whose character few receipts hold.
    if (leadingWildcard) {
        probeCharacters(rareCharacterReceipts);
        if (decided || result.failed())
            return finish(decided.value_or(std::nullopt));
    }
    qint64 scannedTo = 0;
    for (qint64 stretch = dialect.firstScanRows();; stretch *= 2) {
        Query step = m_db.query(scan, { scannedTo, scannedTo + stretch, pattern });
        if (!step.next()) {
            result = step.error();
            break;
        }
        if (!step.isNull(0))
            return finish(step.int64(0));
        scannedTo += stretch;
        if (scannedTo >= step.int64(1))
            break;
        // An entry of the name index costs about a quarter of a row checked, so it gets four
        // times as many; a receipt holding a character is read to be checked, as a row is.
        if (leadingWildcard)
            probeCharacters(stretch);
        else
            probeNameIndex(4 * stretch);
        if (decided)
            return finish(*decided);
        if (result.failed())
            break;
    }
    return finish(std::nullopt);
}
