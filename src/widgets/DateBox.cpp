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

void DateBox::showDate(const QDate& date)
{
    setDate(date);
    m_refusal.clear();
    typeFromTheYear();
}

bool DateBox::settle()
{
    if (takeTyped() && m_refusal.isEmpty())
        return true;
    setFocus(Qt::OtherFocusReason);
    refuseInput(this, m_refusal);
    return false;
}

bool DateBox::takeTyped()
{
    if (m_typed.isEmpty())
        return true;
    const DateTyping::Settled settled
        = DateTyping::settle(typingSection(currentSection()), m_typed, date());
    if (!settled.why.isEmpty()) {
        m_refusal = settled.why;
        return false;
    }
    const Section section = currentSection();
    setDate(settled.date);
    startTyping(section);
    m_refusal.clear();
    return true;
}

bool DateBox::focusNextPrevChild(bool next)
{
    // Tab leaves the whole date at once, never with a date nobody typed.
    return settle() ? QWidget::focusNextPrevChild(next) : true;
}

void DateBox::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // Back from a question or a Tab: the operator types the date from its beginning. A
    // click or the calendar leaves the part chosen.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        typeFromTheYear();
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    // What the box shows is its date when the focus goes elsewhere (a refusal stays, for the
    // walk and the save to find).
    takeTyped();
    QDateEdit::focusOutEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent* event)
{
    takeTyped();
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
    const bool wholeChosen = lineEdit()->selectedText() == lineEdit()->text();
    const int last = sectionCount() - 1;
    switch (event->key()) {
    // The arrows, Home and End choose a part, which the next digit types over.
    case Qt::Key_Left:
        m_refusal.clear(); // the part moved from stays as it shows
        startTyping(sectionAt(std::max(0, currentSectionIndex() - 1)));
        return;
    case Qt::Key_Right:
        m_refusal.clear();
        startTyping(sectionAt(std::min(last, currentSectionIndex() + 1)));
        return;
    case Qt::Key_Home:
        m_refusal.clear();
        startTyping(sectionAt(0));
        return;
    case Qt::Key_End:
        m_refusal.clear();
        startTyping(sectionAt(last));
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (wholeChosen && !specialValueText().isEmpty()) {
            showDate(minimumDate()); // the whole date cleared: no date at all
            return;
        }
        break;
    default:
        break;
    }
    QDateEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        m_refusal.clear();
        startTyping(currentSection()); // a part stepped is typed over too
    } else {
        m_typed.clear(); // Backspace and the like: Qt's own, and the part starts anew
    }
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
            m_refusal.clear();
        } else if (DateTyping::isFull(section, m_typed)) {
            m_refusal.clear();
        }
        break;
    }
    case DateTyping::Verdict::NextSection: {
        const int next = currentSectionIndex() + 1;
        if (takeTyped())
            startTyping(sectionAt(next));
        break;
    }
    case DateTyping::Verdict::PassOver:
        break;
    case DateTyping::Verdict::Refuse:
        if (character.isDigit() || DateTyping::isSeparator(character))
            refuse(step.why);
        else
            refuseInput(this, step.why); // a stray letter leaves the date as it is
        break;
    }
}

void DateBox::refuse(const QString& why)
{
    m_refusal = why;
    refuseInput(this, why);
    startTyping(currentSection()); // the next digit types the part afresh
}

void DateBox::pasteDate(const QString& text)
{
    const QDate pasted = DateTyping::parse(text);
    if (!pasted.isValid() || pasted <= minimumDate() || pasted > maximumDate()) {
        refuseInput(this, QStringLiteral("“%1”不是可用的日期").arg(text.trimmed().left(20)));
        return;
    }
    showDate(pasted);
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
