/*
 * A fixed-size about box that paints itself: picture, title, version and the database line. The
 * full database line is also its tooltip. It plays the welcome sound each time it is shown, closes
 * on any mouse press, and deletes itself when closed.
 */
#include "AboutBox.h"

#include "ProgramPicture.h"
#include "SoundPlayer.h"

#include <QPainter>

AboutBox::AboutBox(SoundPlayer& sound, const QString& database, QWidget* owner)
    : QWidget(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_sound(sound)
    , m_database(database)
{
    setObjectName(QStringLiteral("fAbout"));
    // Because the box frees itself when it closes, an owner must not use a pointer to it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("关于系统"));
    setFixedSize(460, 260);
    // The tooltip holds the whole line, which the painted copy may shorten.
    setToolTip(databaseLine(database));
}

QString AboutBox::databaseLine(const QString& database)
{
    return QStringLiteral("数据库:") + database;
}

QString AboutBox::versionLine()
{
    return QStringLiteral("版本:") + QStringLiteral(MORVANE_VERSION);
}

void AboutBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_sound.playWelcome();
}

void AboutBox::mousePressEvent(QMouseEvent*)
{
    // A press of any mouse button closes the box; the close then deletes it.
    close();
}

void AboutBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(236, 240, 248));
    ProgramPicture::paint(painter, QRectF(24, 40, 130, 130));
    ShadowedTitle::paint(painter, QPointF(180, 100), QStringLiteral("Morvane"), 28);
    painter.setPen(QColor(24, 24, 48));
    painter.drawText(QPointF(182, 135), QStringLiteral("计划免疫收费系统"));
    painter.drawText(QPointF(182, 165), versionLine());
    // A long path keeps its end, where the file's name is.
    const QRectF databaseRect(24, height() - 70, width() - 48, 24);
    painter.drawText(databaseRect, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(
            databaseLine(m_database), Qt::ElideMiddle, int(databaseRect.width())));
    // The close hint is drawn in a lighter grey, centred across the full width, under the database
    // line.
    painter.setPen(QColor(96, 96, 112));
    painter.drawText(
        QRectF(0, height() - 36, width(), 24), Qt::AlignCenter, QStringLiteral("单击窗口关闭"));
}
