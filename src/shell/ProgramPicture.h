#pragma once

#include <QIcon>
#include <QRectF>

class QPainter;

// The program's picture on the splash window and the about box: a blue shield with a
// white cross and a drop, drawn so it needs no image file.
namespace ProgramPicture {
void paint(QPainter& painter, const QRectF& area);
// The picture as the program's window icon.
QIcon icon();
} // namespace ProgramPicture

// The program title drawn three times with small offsets, silver, grey and blue: the
// shadowed title of the splash window and the about box.
namespace ShadowedTitle {
void paint(QPainter& painter, const QPointF& baseline, const QString& text, int pointSize);
}
