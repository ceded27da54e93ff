/*
 * Builds the tree in two passes: first the categories, then the items. Both passes share one set
 * of identities, so a category node and an item can never take the same identity.
 */
#include "CategoryTree.h"

#include "FeeCategories.h"

#include <QHash>
#include <QSet>

const QString CategoryTree::rootText = QStringLiteral("药品及收费项目");

CategoryTree CategoryTree::build(const FeeCategories& categories, const QList<FeeItem>& items)
{
    CategoryTree tree;
    QSet<QString> identities;
    QHash<QString, int> nodeOfCategory;
    for (const FeeCategory& category : categories.all()) {
        // An extra category is kept only when enabled; a fixed one is kept either way.
        if (category.isExtra() && !category.enabled)
            continue;
        // A category 西药 takes the identity 西药R, so an item named exactly 西药R is dropped.
        const QString identity = category.displayName + u'R';
        if (identities.contains(identity))
            continue;
        identities.insert(identity);
        nodeOfCategory.insert(category.displayName, int(tree.categories.size()));
        tree.categories.append({ category.displayName, {} });
    }
    for (const FeeItem& item : items) {
        // Items attach by the category's display name. When two categories share a name, only the
        // first has a node.
        const auto node = nodeOfCategory.constFind(item.category);
        if (node == nodeOfCategory.constEnd() || identities.contains(item.name))
            continue;
        identities.insert(item.name);
        tree.categories[*node].items.append(item.name);
    }
    return tree;
}
