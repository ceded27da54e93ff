/*
 * Makes buttons and labels alike in every window: button sets only what its ButtonLook gives, and
 * labelFor ties a label to its box for mnemonics and screen readers.
 */
#include "FormHelpers.h"

#include <QLabel>
#include <QPushButton>

QPushButton* button(
    QWidget* parent, const char* name, const QString& caption, const ButtonLook& look)
{
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    if (!look.tip.isEmpty())
        made->setToolTip(look.tip);
    if (look.autoDefault)
        made->setAutoDefault(*look.autoDefault);
    if (look.minimumWidth > 0)
        made->setMinimumWidth(look.minimumWidth);
    return made;
}

QLabel* labelFor(QWidget* box, const QString& text, const char* name, QWidget* parent)
{
    // With no parent given, the label is made in the box's own parent.
    auto* label = new QLabel(text, parent ? parent : box->parentWidget());
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setBuddy(box);
    QString spoken = text;
    // Both ASCII and full-width colons go, so "Name:" and "Name：" both name the box "Name".
    spoken.remove(u':').remove(u'：');
    box->setAccessibleName(spoken.trimmed());
    return label;
}
