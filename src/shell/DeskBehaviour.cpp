#include "DeskBehaviour.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

void DeskBehaviour::install(QApplication& app)
{
    if (app.findChild<DeskBehaviour*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app.installEventFilter(new DeskBehaviour(&app));
    QApplication::setPalette(readableDisabled(QApplication::palette()));
}

QPalette DeskBehaviour::readableDisabled(QPalette palette)
{
    for (QPalette::ColorRole role : { QPalette::Text, QPalette::ButtonText }) {
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    }
    // The background stays a shade darker than an editable box's, so the two are still told
    // apart at a glance.
    palette.setColor(QPalette::Disabled, QPalette::Base,
        palette.color(QPalette::Active, QPalette::Base).darker(106));
    return palette;
}

bool DeskBehaviour::eventFilter(QObject* watched, QEvent* event)
{
    // A push button outside a dialog ignores Enter unless it is an "auto default" button; in
    // a dialog Enter on a plain button presses the dialog's default button instead. Every
    // button is made one, so Enter presses the button that has the focus.
    if (event->type() == QEvent::Polish) {
        if (auto* button = qobject_cast<QPushButton*>(watched); button && !button->autoDefault())
            button->setAutoDefault(true);
    }
    return QObject::eventFilter(watched, event);
}
