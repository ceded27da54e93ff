#pragma once

#include <QString>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;

// Buttons and labels every window makes alike.

// How a button differs from a plain one: its tooltip, whether Enter pressed elsewhere in a
// dialog presses it (left as Qt decides when not given), and a width it never goes below.
struct ButtonLook {
    QString tip;
    std::optional<bool> autoDefault;
    int minimumWidth = 0;
};

// A push button named for tests and for the window's own code.
QPushButton* button(
    QWidget* parent, const char* name, const QString& caption, const ButtonLook& look = {});

// A label naming a box: the label's mnemonic moves the focus to the box, and the box takes
// the label's text, without colons, as its name for screen readers. The label is made in
// parent, or beside the box when no parent is given.
QLabel* labelFor(
    QWidget* box, const QString& text, const char* name = nullptr, QWidget* parent = nullptr);
