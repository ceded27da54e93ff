/*
 * Builds one assignment and one placeholder per fee category, in FeeCategories order, with values
 * of 1 or 0. Inside a transaction it then updates the Setup rows if any exist, or inserts a single
 * row when the table is empty.
 */
#include "CategorySwitches.h"

#include "Database.h"
#include "FeeCategories.h"

namespace CategorySwitches {

DbError store(Database& db, const std::array<bool, FeeCategories::count>& enabled)
{
    QStringList assignments;
    QStringList placeholders;
    QVariantList values;
    for (int i = 0; i < FeeCategories::count; ++i) {
        // Field names come from the fixed list, never from typed text.
        assignments << FeeCategories::fields()[size_t(i)] + QStringLiteral(" = ?");
        placeholders << QStringLiteral("?");
        // The alwaysOn category is stored as 1 whatever the caller passed.
        values << int(enabled[size_t(i)] || i == alwaysOn);
    }
    Database::Transaction transaction(db);
    const auto rows = db.firstRow(QStringLiteral("SELECT count(*) FROM Setup"));
    if (rows.failed())
        return rows.error();
    // The UPDATE has no WHERE clause, so it sets every row; the INSERT names no columns, so its
    // values go in by the table's column order.
    DbError error = *rows && (*rows)->value(0).toLongLong() > 0
        ? db.run(QStringLiteral("UPDATE Setup SET ") + assignments.join(u','), values)
        : db.run(
            QStringLiteral("INSERT INTO Setup VALUES (%1)").arg(placeholders.join(u',')), values);
    if (!error.failed())
        error = transaction.commit();
    return error;
}

} // namespace CategorySwitches
