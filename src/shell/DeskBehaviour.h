#pragma once

#include <QObject>
#include <QPalette>

class QApplication;

// How every window of the desk answers the keyboard and draws its boxes, set once for the
// whole program:
// - Enter presses the button that has the focus, in every window. Windows with an Enter
//   walk of their own (the charge window, the pricing dialog) see the key first and keep
//   their walk.
// - A box that cannot be edited reads as clearly as one that can: its text keeps the
//   colour of an editable box's; only the background tells the two apart.
class DeskBehaviour final : public QObject {
    Q_OBJECT
public:
    static void install(QApplication& app);
    // The palette with disabled text drawn as readable as enabled text.
    static QPalette readableDisabled(QPalette palette);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
