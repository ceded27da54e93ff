/*
 * Preview widgets. The paper widget redraws the current layout by pointing the shared print
 * state's target at a PainterSurface on itself for one paint only, then running the style's
 * layout. The area widget holds that paper centred and draws a frame and drop shadow around it.
 * centrePaper must run again whenever the area or the paper changes size or paper.
 */
#include "PreviewPaper.h"

#include "PainterSurface.h"
#include "PrintState.h"
#include "basPrint.h"

#include <QPainter>

PreviewPaper::PreviewPaper(PrintState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("picP"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void PreviewPaper::paintEvent(QPaintEvent*)
{
    // While a job draws on the printer, the state's target is the printer's surface; painting here
    // would replace it and then clear it to nullptr in the middle of the job.
    if (m_state.bWithPrinter)
        return; // a job is printing with these values
    PainterSurface surface(this);
    m_state.oTarget = &surface;
    basPrint::DoStylePrint(m_state);
    // The surface is destroyed when this function returns, so the target must not keep pointing at
    // it.
    m_state.oTarget = nullptr;
}

void PreviewPaper::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
}

PreviewArea::PreviewArea(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
}

void PreviewArea::setPaper(PreviewPaper* paper)
{
    m_paper = paper;
    centrePaper();
}

void PreviewArea::centrePaper()
{
    if (!m_paper)
        return;
    // qMax stops a paper larger than the area from going off the top-left: an area 300 wide with a
    // paper 400 wide gives left 0, not -50.
    const int left = qMax(0, (width() - m_paper->width()) / 2);
    const int top = qMax(0, (height() - m_paper->height()) / 2);
    m_paper->move(left, top);
    update();
}

void PreviewArea::resizeEvent(QResizeEvent*)
{
    centrePaper();
}

void PreviewArea::paintEvent(QPaintEvent*)
{
    if (!m_paper)
        return;
    QPainter painter(this);
    const QRect paper = m_paper->geometry();
    const int l = paper.left(), t = paper.top(), r = paper.right(), b = paper.bottom();
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(QRect(QPoint(l, t), QPoint(r, b)));
    painter.setPen(QPen(QColor(128, 128, 128), 4));
    // The shadow is 4 px wide, 3 px outside the right and bottom edges, and starts 8 px in from
    // the top and left corners so it reads as cast downward and to the right.
    painter.drawLine(QPoint(r + 3, t + 8), QPoint(r + 3, b));
    painter.drawLine(QPoint(l + 8, b + 3), QPoint(r + 3, b + 3));
}
