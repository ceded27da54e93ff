#pragma once

#include "DbError.h"
#include "FeeItem.h"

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
    QList<FeeItem> all(DbError* error = nullptr);
    QList<FeeItem> ofCategory(const QString& category, DbError* error = nullptr);
    // The items meeting a condition written with ? for each bound value, or their row ids.
    QList<FeeItem> where(
        const QString& condition, const QVariantList& values, DbError* error = nullptr);
    QList<qint64> rowIdsWhere(
        const QString& condition, const QVariantList& values, DbError* error = nullptr);
    std::optional<FeeItem> byRowId(qint64 rowId, DbError* error = nullptr);
    // How conditions are written for the database in use.
    const SqlDialect& dialect() const;

    bool numberTaken(const QString& number, DbError* error = nullptr);
    bool nameTaken(const QString& name, DbError* error = nullptr);

    // Writes a new item and sets its rowId.
    DbError insert(FeeItem& item);
    DbError update(const FeeItem& item);
    DbError remove(qint64 rowId);

    // The first item, of one category when it is given, with exactly that number, or
    // whose name contains the text (the operator's * and ? wildcards allowed).
    std::optional<qint64> findNumber(
        const QString& number, const QString& category, DbError* error = nullptr);
    std::optional<qint64> findNameContaining(
        const QString& typed, const QString& category, DbError* error = nullptr);

private:
    std::optional<qint64> firstRowId(
        const QString& condition, QVariantList values, const QString& category, DbError* error);
    bool exists(const QString& condition, const QString& value, DbError* error);

    Database& m_db;
};
