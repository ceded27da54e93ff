/*
 * Draws a fixed 520×300 start window centred on the primary screen, with a gradient background, a
 * border, the program picture, the shadowed title, a subtitle and a line naming the Linux desktop.
 * platformLine builds that line from the XDG_CURRENT_DESKTOP value and Qt's platform name.
 */
#include "fSplash.h"

#include "ProgramPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

fSplash::fSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fSplash"));
    // The window deletes itself once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(520, 300);
    // Without a primary screen the window stays at its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString fSplash::platformLine(const QString& desktop, const QString& windowSystem)
{
    // "ubuntu:GNOME" names the desktop last.
    const QStringList parts = desktop.split(u':', Qt::SkipEmptyParts);
    const QString name = parts.isEmpty() ? QString() : parts.last().trimmed();
    QString system = windowSystem;
    // With no desktop name, "xcb" becomes X11 and any "wayland…" name becomes Wayland. For
    // example, ("", "wayland-egl") gives "运行于 Linux（Wayland）"; a name such as "offscreen" gives
    // the generic line.
    if (system == QStringLiteral("xcb"))
        system = QStringLiteral("X11");
    else if (system.startsWith(QStringLiteral("wayland")))
        system = QStringLiteral("Wayland");
    if (!name.isEmpty())
        return QStringLiteral("运行于 Linux %1 桌面").arg(name);
    if (system == QStringLiteral("X11") || system == QStringLiteral("Wayland"))
        return QStringLiteral("运行于 Linux（%1）").arg(system);
    return QStringLiteral("运行于 Linux 桌面");
}

void fSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(240, 244, 250));
    background.setColorAt(1, QColor(200, 212, 232));
    painter.fillRect(rect(), background);
    painter.setPen(QColor(96, 112, 140));
    // Shrunk by one pixel so the right and bottom edges of the border fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    ProgramPicture::paint(painter, QRectF(28, 50, 150, 150));
    ShadowedTitle::paint(painter, QPointF(200, 140), QStringLiteral("Morvane"), 36);

    QFont small = painter.font();
    small.setPointSize(10);
    painter.setFont(small);
    painter.setPen(QColor(32, 32, 64));
    painter.drawText(QPointF(200, 180), QStringLiteral("计免收费系统"));
    painter.drawText(QRectF(0, height() - 40, width() - 20, 30), Qt::AlignRight | Qt::AlignVCenter,
        platformLine(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), QGuiApplication::platformName()));
}
