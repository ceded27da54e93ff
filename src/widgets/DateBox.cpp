#include "DateBox.h"

#include "DateTyping.h"
#include "InputHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

QString asTyped(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC); // full-width digits and dashes too
}

DateTyping::Section typingSection(QDateTimeEdit::Section section)
{
    switch (section) {
    case QDateTimeEdit::MonthSection:
        return DateTyping::Section::Month;
    case QDateTimeEdit::DaySection:
        return DateTyping::Section::Day;
    default:
        return DateTyping::Section::Year;
    }
}

} // namespace

DateBox::DateBox(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}

bool DateBox::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

void DateBox::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // Back from a question or a Tab: the operator types the date from its beginning. A
    // click or the calendar leaves the part chosen.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        typeFromTheYear();
}

void DateBox::mousePressEvent(QMouseEvent* event)
{
    QDateEdit::mousePressEvent(event);
    m_typed.clear();
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteDate(QApplication::clipboard()->text());
        return;
    }
    const QString text = asTyped(event->text());
    const bool shortcut
        = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!shortcut && text.size() == 1 && text.at(0).isPrint()) {
        type(text.at(0));
        return;
    }
    // The arrows, Home and End choose a part, which the next digit types over.
    const int last = sectionCount() - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        startTyping(sectionAt(std::max(0, currentSectionIndex() - 1)));
        return;
    case Qt::Key_Right:
        startTyping(sectionAt(std::min(last, currentSectionIndex() + 1)));
        return;
    case Qt::Key_Home:
        startTyping(sectionAt(0));
        return;
    case Qt::Key_End:
        startTyping(sectionAt(last));
        return;
    default:
        break;
    }
    QDateEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        startTyping(currentSection()); // a part stepped is typed over too
    else
        m_typed.clear(); // Backspace and the like: Qt's own, and the part starts anew
}

bool DateBox::event(QEvent* event)
{
    // An input method's digits are typed one by one, as keys are; what it is still
    // composing is not a date yet. (The spin box would hand its text to the line inside.)
    if (event->type() != QEvent::InputMethod)
        return QDateEdit::event(event);
    for (const QChar character : asTyped(static_cast<QInputMethodEvent*>(event)->commitString()))
        type(character);
    event->accept();
    return true;
}

void DateBox::type(QChar character)
{
    if (showsNoDate()) {
        if (!character.isDigit())
            return;
        setDate(m_startDate ? m_startDate() : QDate::currentDate());
        typeFromTheYear();
    }
    if (lineEdit()->selectedText() == lineEdit()->text())
        typeFromTheYear(); // the whole date chosen is typed over from its beginning
    if (currentSectionIndex() != m_typedSection || lineEdit()->hasSelectedText()) {
        m_typed.clear(); // a chosen section is typed over
        m_typedSection = currentSectionIndex();
    }
    const DateTyping::Section section = typingSection(currentSection());
    if (character.isDigit() && DateTyping::isFull(section, m_typed))
        startTyping(currentSection()); // a digit after a whole day types the day again
    const DateTyping::Step step = DateTyping::typed(character, section, m_typed, date());
    switch (step.verdict) {
    case DateTyping::Verdict::Take: {
        QKeyEvent digit(QEvent::KeyPress, Qt::Key_0 + character.digitValue(), Qt::NoModifier,
            QString(character));
        QDateEdit::keyPressEvent(&digit);
        m_typed += character;
        if (currentSectionIndex() != m_typedSection) { // a whole part moves on by itself
            m_typed.clear();
            m_typedSection = currentSectionIndex();
        }
        break;
    }
    case DateTyping::Verdict::NextSection:
        startTyping(sectionAt(currentSectionIndex() + 1));
        break;
    case DateTyping::Verdict::PassOver:
        break;
    case DateTyping::Verdict::Refuse:
        refuseInput(this, step.why);
        startTyping(currentSection()); // the next digit types the part afresh
        break;
    }
}

void DateBox::pasteDate(const QString& text)
{
    const QDate pasted = DateTyping::parse(text);
    if (!pasted.isValid() || pasted <= minimumDate() || pasted > maximumDate()) {
        refuseInput(this, QStringLiteral("“%1”不是可用的日期").arg(text.trimmed().left(20)));
        return;
    }
    setDate(pasted);
    typeFromTheYear();
}

void DateBox::startTyping(Section section)
{
    if (!showsNoDate())
        setSelectedSection(section);
    m_typed.clear();
    m_typedSection = currentSectionIndex();
}

bool DateBox::showsNoDate() const
{
    return !specialValueText().isEmpty() && date() == minimumDate();
}
