#pragma once

#include <QWidget>

// The first window: a borderless, topmost picture with the shadowed program title,
// shown while start-up opens the database.
class fSplash : public QWidget {
    Q_OBJECT
public:
    explicit fSplash(QWidget* parent = nullptr);
    // The line naming the desktop the program runs on, from the desktop's own name
    // (XDG_CURRENT_DESKTOP, such as "GNOME" or "ubuntu:GNOME"); empty: a plain X11 or
    // Wayland session.
    static QString platformLine(const QString& desktop, const QString& windowSystem);

protected:
    void paintEvent(QPaintEvent* event) override;
};
