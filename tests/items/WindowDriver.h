#pragma once

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QTest>

// Keys and text for windows under test, as an operator gives them.
namespace WindowDriver {

inline QWidget* focused()
{
    return QApplication::focusWidget();
}

// The focused control by name; a combo box's own line edit stands for the combo box.
inline QString focusedName()
{
    QWidget* w = focused();
    if (w && qobject_cast<QComboBox*>(w->parentWidget()))
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

inline void press(Qt::Key key)
{
    QTest::keyClick(focused(), key);
}

// Chinese text arrives from an input method, committed into the focused control.
inline void commit(const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(focused(), &event);
}

inline void showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        qWarning("%s did not become active", qPrintable(window->objectName()));
}

} // namespace WindowDriver
