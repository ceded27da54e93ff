#pragma once

#include "ChargeRecord.h"
#include "DbError.h"
#include "Result.h"

#include <optional>

class Database;

// The charges of table jimian, in the order they were written. Rows are read one at a
// time by their place in the table, never the whole table, so every step stays fast with
// years of receipts.
class ChargeTable {
public:
    explicit ChargeTable(Database& db)
        : m_db(db)
    {
    }

    Result<std::optional<ChargeRecord>> first();
    Result<std::optional<ChargeRecord>> last();
    Result<std::optional<ChargeRecord>> after(qint64 rowId);
    Result<std::optional<ChargeRecord>> before(qint64 rowId);
    Result<std::optional<ChargeRecord>> byRowId(qint64 rowId);
    // The same, inside a transaction about to change the row: on a server the row is held
    // until the transaction ends.
    Result<std::optional<ChargeRecord>> byRowIdForChange(qint64 rowId);

    Result<qint64> count();
    // The 0-based place of a row among all rows.
    Result<qint64> positionOf(qint64 rowId);

    Database& database() const { return m_db; }

    // Writes a new row in one step and sets its rowId; a receipt number already taken
    // comes back as a duplicate key and writes nothing (inside a transaction, which goes
    // on). Who took the receipt is written here only: an update writes who changed it,
    // never who took it.
    DbError insert(ChargeRecord& record);
    // The charge a save with this token stored, if one did.
    Result<std::optional<ChargeRecord>> findSaved(qint64 saveToken);
    DbError update(const ChargeRecord& record);
    DbError remove(qint64 rowId);

    // The first row with that receipt number, or whose name matches: exactly (letters
    // without regard to case) unless the operator typed * or ? wildcards.
    Result<std::optional<qint64>> findNumber(qint64 number);
    Result<std::optional<qint64>> findName(const QString& typed);

private:
    Result<std::optional<ChargeRecord>> readOne(
        const QString& sql, const QVariantList& values);
    Result<std::optional<qint64>> readRowId(const QString& sql, const QVariantList& values);
    QVariantList valuesOf(const ChargeRecord& record) const;

    Database& m_db;
    bool m_hasBlocks = true; // the table of receipts per block of row ids is there
};
