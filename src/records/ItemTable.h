#pragma once

#include "DbError.h"
#include "FeeItem.h"
#include "Result.h"

#include <QList>
#include <QVariant>
#include <optional>

class Database;
class SqlDialect;

// The fee items of table XiangMu. Every list comes in the order the items were written.
// Numbers and names are unique: writing a taken one comes back as a duplicate key.
class ItemTable {
public:
    explicit ItemTable(Database& db)
        : m_db(db)
    {
    }

    // Every item, or the items of one fee category.
    Result<QList<FeeItem>> all();
    Result<QList<FeeItem>> ofCategory(const QString& category);
    // The items meeting a condition written with ? for each bound value, or their row ids.
    Result<QList<FeeItem>> where(const QString& condition, const QVariantList& values);
    Result<QList<qint64>> rowIdsWhere(const QString& condition, const QVariantList& values);
    Result<std::optional<FeeItem>> byRowId(qint64 rowId);
    // How conditions are written for the database in use.
    const SqlDialect& dialect() const;

    Result<bool> numberTaken(const QString& number);
    Result<bool> nameTaken(const QString& name);

    // Writes a new item and sets its rowId.
    DbError insert(FeeItem& item);
    DbError update(const FeeItem& item);
    DbError remove(qint64 rowId);

    // The first item, of one category when it is given, with exactly that number, or
    // whose name contains the text (the operator's * and ? wildcards allowed).
    Result<std::optional<qint64>> findNumber(const QString& number, const QString& category);
    Result<std::optional<qint64>> findNameContaining(
        const QString& typed, const QString& category);

private:
    Result<std::optional<qint64>> firstRowId(
        const QString& condition, QVariantList values, const QString& category);
    Result<bool> exists(const QString& condition, const QString& value);

    Database& m_db;
};
