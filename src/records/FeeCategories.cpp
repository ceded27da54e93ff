/*
 * Supplies the fee categories behind the charge columns: their field names in slot order, a
 * default set, the names and switches loaded from tables Item and Setup, and a select-list
 * fragment of the enabled ones. load starts from unnamed(), so a slot that Item does not name
 * keeps its field name, and every category stays disabled when Setup has no row.
 */
#include "FeeCategories.h"

#include "Database.h"

#include <utility>

const std::array<QString, FeeCategories::count>& FeeCategories::fields()
{
    // The position is the slot index: ChargeTable reads and writes the amounts in this order.
    static const std::array<QString, count> names {
        QStringLiteral("疫苗款"),
        QStringLiteral("计免金"),
        QStringLiteral("妇幼金"),
        QStringLiteral("接种证"),
        QStringLiteral("出生证明"),
        QStringLiteral("其它"),
        QStringLiteral("Item1"),
        QStringLiteral("Item2"),
        QStringLiteral("Item3"),
        QStringLiteral("Item4"),
        QStringLiteral("Item5"),
        QStringLiteral("Item6"),
        QStringLiteral("Item7"),
        QStringLiteral("Item8"),
        QStringLiteral("Item9"),
    };
    return names;
}

FeeCategories FeeCategories::unnamed()
{
    FeeCategories categories;
    for (int i = 0; i < count; ++i)
        categories.m_categories[size_t(i)] = { i, fields()[size_t(i)], fields()[size_t(i)], false };
    return categories;
}

namespace {

// The slots' names (Item) and the switches (Setup) in one statement, without an order to
// sort by: each statement is a round trip to a database server, and every list asks.
const QString& categoriesStatement()
{
    static const QString sql = [] {
        QStringList noSwitches;
        QStringList switches;
        for (const QString& field : FeeCategories::fields()) {
            noSwitches << QStringLiteral("NULL");
            switches << field;
        }
        // Column 0 tells the sources apart: 0 for Item rows and 1 for the Setup row. The NULLs pad
        // the Item rows to the Setup row's width, because UNION ALL needs equal column counts.
        return QStringLiteral("SELECT 0, rowid, Item, 项目名称, %1 FROM Item UNION ALL "
                              "SELECT 1, 0, NULL, NULL, %2 FROM Setup")
            .arg(noSwitches.join(u','), switches.join(u','));
    }();
    return sql;
}

} // namespace

Result<FeeCategories> FeeCategories::load(Database& db)
{
    FeeCategories categories = unnamed();
    Query read = db.query(categoriesStatement());
    constexpr int firstSwitch = 4;
    bool switchesRead = false;
    // A slot named twice (in another case) takes the name written first.
    std::array<qint64, count> namedBy;
    namedBy.fill(-1);
    while (read.next()) {
        if (read.int64(0) == 0) {
            const QString slot = read.text(2);
            const qint64 row = read.int64(1);
            // Only extra slots take names from Item; the fixed ones keep their field names.
            for (int i = FeeCategory::fixedCount; i < count; ++i) {
                FeeCategory& category = categories.m_categories[size_t(i)];
                qint64& by = namedBy[size_t(i)];
                // If rows 7 and 3 both name Item2, row 3's name is kept whatever order they arrive
                // in.
                if (slot.compare(category.field, Qt::CaseInsensitive) == 0
                    && (by < 0 || row < by)) {
                    category.displayName = read.text(3);
                    by = row;
                }
            }
        } else if (!std::exchange(switchesRead, true)) {
            for (int i = 0; i < count; ++i) {
                const int column = firstSwitch + i;
                categories.m_categories[size_t(i)].enabled
                    = !read.isNull(column) && read.value(column).toInt() != 0;
            }
        }
    }
    if (const DbError error = read.error(); error.failed())
        return error;
    return categories;
}

QString FeeCategories::columnList() const
{
    QString list;
    for (const FeeCategory& category : m_categories) {
        if (!category.enabled)
            continue;
        list += category.field;
        if (category.isExtra()) {
            QString name = category.displayName;
            // Doubling quotes keeps the alias one identifier: 药"费 becomes "药""费".
            name.replace(u'"', QStringLiteral("\"\""));
            list += QStringLiteral(" AS \"") + name + u'"';
        }
        // Every entry, the last included, ends with a comma.
        list += u',';
    }
    return list;
}

Result<QString> ItemColumnList(Database& db)
{
    const Result<FeeCategories> categories = FeeCategories::load(db);
    if (categories.failed())
        return categories.error();
    return categories->columnList();
}
