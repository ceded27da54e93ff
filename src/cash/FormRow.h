#pragma once

#include <QFormLayout>
#include <QLabel>

// Adds a box to a form under its label ("操作员:"), which also names the box for screen
// readers ("操作员").
template <typename Box>
Box* addFormRow(QFormLayout* form, Box* box, const char* name, const QString& label)
{
    box->setObjectName(QLatin1String(name));
    auto* caption = new QLabel(label);
    caption->setBuddy(box);
    box->setAccessibleName(label.chopped(1));
    form->addRow(caption, box);
    return box;
}
