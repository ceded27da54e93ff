/*
 * Draws the program's picture with painter paths alone, renders it into pixmaps for the window
 * icon, and draws a title with a stacked shadow. Every measure of the picture is a fraction of the
 * side of the largest square centred in the given area, so one drawing serves any size. icon()
 * reuses paint() at three sizes.
 */
#include "ProgramPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ProgramPicture {

void paint(QPainter& painter, const QRectF& area)
{
    // save and restore bracket the pen, brush and render hint changes, so the caller's painter
    // comes back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(area.width(), area.height());
    // For a 200×100 area at the origin, side is 100 and box spans x 50..150, y 0..100.
    const QRectF box(area.center().x() - side / 2, area.center().y() - side / 2, side, side);

    QPainterPath shield;
    // The outline runs from the top middle to shoulders 18% down each side, then curves to meet at
    // the bottom middle.
    shield.moveTo(box.center().x(), box.top());
    shield.lineTo(box.right(), box.top() + side * 0.18);
    shield.cubicTo(box.right(), box.top() + side * 0.62, box.center().x() + side * 0.2,
        box.bottom() - side * 0.08, box.center().x(), box.bottom());
    shield.cubicTo(box.center().x() - side * 0.2, box.bottom() - side * 0.08, box.left(),
        box.top() + side * 0.62, box.left(), box.top() + side * 0.18);
    shield.closeSubpath();
    QLinearGradient blue(box.topLeft(), box.bottomRight());
    blue.setColorAt(0, QColor(64, 128, 224));
    blue.setColorAt(1, QColor(16, 48, 128));
    painter.setPen(QPen(QColor(12, 36, 96), side * 0.02));
    painter.setBrush(blue);
    painter.drawPath(shield);

    const qreal arm = side * 0.12;
    const QPointF c(box.center().x(), box.top() + side * 0.44);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(c.x() - arm / 2, c.y() - arm * 1.6, arm, arm * 3.2));
    painter.drawRect(QRectF(c.x() - arm * 1.6, c.y() - arm / 2, arm * 3.2, arm));

    QPainterPath drop;
    const QPointF tip(box.center().x(), box.top() + side * 0.68);
    drop.moveTo(tip);
    drop.cubicTo(tip + QPointF(side * 0.09, side * 0.1), tip + QPointF(side * 0.07, side * 0.2),
        tip + QPointF(0, side * 0.2));
    drop.cubicTo(
        tip + QPointF(-side * 0.07, side * 0.2), tip + QPointF(-side * 0.09, side * 0.1), tip);
    painter.setBrush(QColor(200, 230, 255));
    painter.drawPath(drop);
    painter.restore();
}

QIcon icon()
{
    QIcon icon;
    for (int size : { 16, 32, 64 }) {
        QPixmap pixmap(size, size);
        // Filled transparent first, since a new pixmap's content is undefined and the corners
        // outside the shield would show it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace ProgramPicture

namespace ShadowedTitle {

void paint(QPainter& painter, const QPointF& baseline, const QString& text, int pointSize)
{
    painter.save();
    QFont font = painter.font();
    font.setPointSize(pointSize);
    font.setBold(true);
    painter.setFont(font);
    // The offset grows with the size but is never under 1.5: at 24 points step is 2, so the silver
    // copy sits 4 right and down and the grey 2.
    const qreal step = qMax<qreal>(1.5, pointSize / 12.0);
    painter.setPen(QColor(192, 192, 192));
    painter.drawText(baseline + QPointF(2 * step, 2 * step), text);
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(baseline + QPointF(step, step), text);
    painter.setPen(QColor(0, 0, 192));
    painter.drawText(baseline, text);
    painter.restore();
}

} // namespace ShadowedTitle
