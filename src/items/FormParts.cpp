/*
 * Builds two kinds of widget that the forms set up the same way: a label bound to a control, and a
 * list of whole rows that cannot be edited in place.
 */
#include "FormParts.h"

#include <QLabel>
#include <QTreeView>

namespace FormParts {

QLabel* buddyLabel(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    // Assistive tools then name the control by the label's text.
    buddy->setAccessibleName(text);
    return label;
}

QTreeView* listView(QWidget* parent, const char* name)
{
    auto* view = new QTreeView(parent);
    view->setObjectName(QLatin1String(name));
    // No expand markers, since the list is flat.
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

} // namespace FormParts
