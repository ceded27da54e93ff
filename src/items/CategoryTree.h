#pragma once

#include "FeeItem.h"

#include <QList>
#include <QStringList>

class FeeCategories;

// The pricing dialog's tree of the catalogue: under the root, the six fixed categories
// and the extra ones switched on, in the fixed order, each with the names of its items.
// Node identities are a category's name followed by "R" and an item's name; an item
// whose category has no node, or whose name is an identity already taken, is left out.
struct CategoryTree {
    struct Category {
        QString name;
        QStringList items;
    };

    static const QString rootText;
    QList<Category> categories;

    static CategoryTree build(const FeeCategories& categories, const QList<FeeItem>& items);
};
