#include "FeeCategories.h"

#include "Database.h"

const std::array<QString, FeeCategories::count>& FeeCategories::fields()
{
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

Result<FeeCategories> FeeCategories::load(Database& db)
{
    FeeCategories categories = unnamed();

    Query names = db.query(QStringLiteral("SELECT Item, 项目名称 FROM Item ORDER BY rowid"));
    while (names.next()) {
        const QString slot = names.text(0);
        for (int i = FeeCategory::fixedCount; i < count; ++i) {
            FeeCategory& category = categories.m_categories[size_t(i)];
            if (slot.compare(category.field, Qt::CaseInsensitive) == 0
                && category.displayName == category.field)
                category.displayName = names.text(1);
        }
    }
    DbError error = names.error();
    if (error.failed())
        return error;

    const auto read = db.firstRow(QStringLiteral("SELECT * FROM Setup"));
    if (read.failed())
        return read.error();
    const std::optional<Row>& setup = *read;
    for (int i = 0; setup && i < count; ++i) {
        const int column = setup->indexOf(fields()[size_t(i)]);
        categories.m_categories[size_t(i)].enabled
            = column >= 0 && !setup->isNull(column) && setup->value(column).toInt() != 0;
    }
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
            name.replace(u'"', QStringLiteral("\"\""));
            list += QStringLiteral(" AS \"") + name + u'"';
        }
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
