#pragma once

#include "Result.h"
#include "WindowCommands.h"

#include <QString>
#include <array>

class Database;

// One of the fifteen fee categories: six fixed ones and nine extra slots that the clinic
// names and switches on itself.
struct FeeCategory {
    int index = 0; // 0..14 in the fixed order
    QString field; // amount field of jimian and switch field of Setup: 疫苗款 … Item9
    QString displayName; // what the operator sees: the fixed name, or the slot's name in Item
    bool enabled = false;

    bool isExtra() const { return index >= fixedCount; }
    static constexpr int fixedCount = 6;
};

// The categories with their names and switches as the database holds them now.
class FeeCategories {
public:
    static constexpr int count = 15;
    // 疫苗款, 计免金, 妇幼金, 接种证, 出生证明, 其它, Item1 … Item9.
    static const std::array<QString, count>& fields();

    // Reads the Item and Setup tables. A missing Setup row or a null switch counts as off;
    // an extra slot without its Item row is shown under its slot key ("Item4").
    static Result<FeeCategories> load(Database& db);

    // Every category under its own field name, all off: what a window shows when the names
    // and switches could not be read.
    static FeeCategories unnamed();

    const FeeCategory& at(int index) const { return m_categories.at(size_t(index)); }
    const std::array<FeeCategory, count>& all() const { return m_categories; }

    // The select-list of the enabled categories, each entry followed by a comma, so that
    // "合计" can follow directly. Extra slots carry their display names as column names,
    // quoted so that any name is safe: Item1 AS "挂号费",
    QString columnList() const;

private:
    std::array<FeeCategory, count> m_categories;
};

// The windows hand category amounts to each other below this floor, in the same order.
static_assert(std::tuple_size_v<CategoryAmounts> == FeeCategories::count);

// The column list of the enabled categories as they stand in the database now.
Result<QString> ItemColumnList(Database& db);
