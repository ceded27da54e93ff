/*
 * Steps a clamped whole number with two auto-repeating arrow buttons and shows it in a buddy line
 * edit. The buttons, the buddy's Up and Down keys and direct calls all go through stepBy, which
 * clamps the value, writes the buddy's text and only then emits changed.
 */
#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(int minimum, int maximum, int step, QWidget* parent)
    : QWidget(parent)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_step(step)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto arrow = [&](Qt::ArrowType type, int steps) {
        auto* button = new QToolButton(this);
        button->setArrowType(type);
        button->setAutoRepeat(true);
        // Without focus the buttons leave the keyboard in the buddy box, where the arrow keys keep
        // working.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(18, 12);
        connect(button, &QToolButton::clicked, this, [this, steps] { stepBy(steps); });
        layout->addWidget(button);
    };
    arrow(Qt::UpArrow, 1);
    arrow(Qt::DownArrow, -1);
}

void UpDown::setBuddy(QLineEdit* buddy)
{
    m_buddy = buddy;
    // The buddy must not be null; being read-only, it changes only through the arrows.
    m_buddy->setReadOnly(true);
    m_buddy->installEventFilter(this);
}

void UpDown::setValueQuietly(int value)
{
    m_value = qBound(m_minimum, value, m_maximum);
}

void UpDown::stepBy(int steps)
{
    const int next = qBound(m_minimum, m_value + steps * m_step, m_maximum);
    // At a bound the clamp gives back the current value, so no signal fires: with 10 to 300 by 5
    // at 300, Up gives 305, clamped to 300.
    if (next == m_value)
        return;
    m_value = next;
    if (m_buddy)
        m_buddy->setText(QString::number(m_value));
    emit changed(m_value);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
