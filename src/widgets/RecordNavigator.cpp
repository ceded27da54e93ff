/*
 * Builds a navigator strip in one row: first and previous buttons, a sunken caption label, then
 * next and last buttons. Each button's click is re-emitted as the matching signal, the caption's
 * text passes straight through setCaption and caption, and setMovesEnabled switches the four
 * buttons together.
 */
#include "RecordNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

RecordNavigator::RecordNavigator(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto button = [&](const char* name, const QString& text, const QString& tip,
                      void (RecordNavigator::*signal)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        // With no focus policy, a click leaves keyboard focus where it was; auto-repeat keeps
        // emitting the signal while the button is held down.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, signal);
        // Collected here so that setMovesEnabled reaches every move button.
        m_buttons << b;
        return b;
    };
    layout->addWidget(button("dtaFirst", QStringLiteral("|◀"), QStringLiteral("第一条"),
        &RecordNavigator::firstClicked));
    layout->addWidget(button("dtaPrevious", QStringLiteral("◀"), QStringLiteral("上一条"),
        &RecordNavigator::previousClicked));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("dtaCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_caption->setMinimumWidth(180);
    // Stretch 1 gives the caption all spare width, while the buttons keep their own size.
    layout->addWidget(m_caption, 1);
    layout->addWidget(button(
        "dtaNext", QStringLiteral("▶"), QStringLiteral("下一条"), &RecordNavigator::nextClicked));
    layout->addWidget(button("dtaLast", QStringLiteral("▶|"), QStringLiteral("最后一条"),
        &RecordNavigator::lastClicked));
}

void RecordNavigator::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

QString RecordNavigator::caption() const
{
    return m_caption->text();
}

void RecordNavigator::setMovesEnabled(bool enabled)
{
    for (QToolButton* b : m_buttons)
        b->setEnabled(enabled);
}
