/*
 * Carries out the keyboard entry walk for text boxes, editable combo boxes and spin or date boxes:
 * private helpers reach a widget's line edit or spin box to read, write, select and focus it, and
 * the public steps run them in the order text, selection, focus. The visited mark is a dynamic
 * property, so any widget can carry one. The rest filters typed characters, turns full-width
 * digits into ASCII, tells the operator of a refusal, routes Esc and Enter to the window's buttons
 * and colours a box.
 */
#include "InputHelpers.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolTip>
#include <QVariant>

namespace {

// A refusal's tip: long enough to read, short enough not to hide the next box for long.
constexpr int tipShownMs = 4000;

QLineEdit* editorOf(QWidget* ctl)
{
    // A combo box that is not editable has no line edit, so it yields null and its text reads as
    // empty.
    if (auto* edit = qobject_cast<QLineEdit*>(ctl))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(ctl))
        return combo->lineEdit();
    return nullptr;
}

QString textOf(QWidget* ctl)
{
    if (QLineEdit* edit = editorOf(ctl))
        return edit->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(ctl))
        return spin->text();
    return {};
}

void setText(QWidget* ctl, const QString& text)
{
    // A combo box's entry is chosen when the text is one, so the arrow keys go on from it.
    if (auto* combo = qobject_cast<QComboBox*>(ctl); combo && combo->findText(text) >= 0)
        combo->setCurrentIndex(combo->findText(text));
    else if (QLineEdit* edit = editorOf(ctl))
        edit->setText(text);
}

void selectAll(QWidget* ctl)
{
    if (QLineEdit* edit = editorOf(ctl))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(ctl))
        spin->selectAll();
}

void focus(QWidget* ctl)
{
    // A box that cannot take the focus (disabled) is passed over without a word.
    if (ctl->isEnabled())
        ctl->setFocus(Qt::OtherFocusReason);
}

} // namespace

QString tagOf(const QWidget* ctl)
{
    // Reads the property setTag writes; a widget never tagged gives an empty string.
    return ctl->property("Tag").toString();
}

void setTag(QWidget* ctl, const QString& tag)
{
    ctl->setProperty("Tag", tag);
}

void FocusForEntry(QWidget* ctl, const QString& text)
{
    // Empty text leaves what the box already holds.
    if (!text.isEmpty())
        setText(ctl, text);
    selectAll(ctl);
    focus(ctl);
}

bool FocusIfEmpty(QWidget* ctl, const QString& defaultText)
{
    // A hidden box is passed over even when empty, so the walk does not stop where nothing can be
    // typed.
    if (ctl->isHidden() || !textOf(ctl).isEmpty())
        return false;
    FocusForEntry(ctl, defaultText);
    return true;
}

bool FocusIfUnvisited(QWidget* ctl, const QString& defaultText)
{
    // Any tag at all, not only "T", counts as visited.
    if (!tagOf(ctl).isEmpty())
        return false;
    FocusForEntry(ctl, defaultText);
    // Once tagged the box is passed by on later walks; clearing the tag with setTag makes it a
    // stop again.
    setTag(ctl, QStringLiteral("T"));
    return true;
}

int FilterKey(int keyAscii, const QString& allowed)
{
    // Backspace, code 8, is always kept so a mistake can be deleted.
    const QString set
        = QChar(8) + (allowed.isEmpty() ? QStringLiteral("0123456789.。") : allowed).toUpper();
    // Zero, negative codes and codes beyond one UTF-16 unit are dropped.
    if (keyAscii <= 0 || keyAscii > 0xFFFF)
        return 0;
    const QString typed = QString(QChar(char16_t(keyAscii))).toUpper();
    // With allowed "ab", a typed 'B' (66) returns 66 and '5' returns 0.
    return set.contains(typed, Qt::CaseInsensitive) ? keyAscii : 0;
}

QString withAsciiDigits(const QString& text)
{
    QString ascii = text;
    for (QChar& c : ascii) {
        // Full-width digits run in order from U+FF10, so the offset from it is the digit: '３'
        // becomes '3'.
        if (c >= u'０' && c <= u'９')
            c = QChar(u'0' + (c.unicode() - u'０'));
        else if (c == u'．')
            c = u'.';
    }
    return ascii;
}

void refuseInput(QWidget* box, const QString& why)
{
    QApplication::beep();
    // The tip sits at the box's bottom-left corner in screen coordinates and closes after
    // tipShownMs.
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), why, box, {}, tipShownMs);
}

bool HandleEntryKeys(
    QObject* watched, QKeyEvent* event, QPushButton* escButton, QPushButton* enterButton)
{
    const int key = event->key();
    // Esc is taken even when its button is disabled, so it goes no further.
    if (key == Qt::Key_Escape) {
        if (escButton->isEnabled())
            escButton->click();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter on a focused button clicks that button rather than the walk button.
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (enterButton->isEnabled())
        enterButton->click();
    return true;
}

void markBox(QWidget* box, BoxMark mark)
{
    // Going back to a default palette first keeps an earlier mark from outliving a change of mark.
    box->setPalette(QPalette()); // back to the window's colours
    if (mark == BoxMark::None)
        return;
    QPalette palette = box->palette();
    const QPalette::ColorRole role = mark == BoxMark::RedText ? QPalette::Text : QPalette::Base;
    const QColor colour = mark == BoxMark::RedText ? QColor(204, 0, 0) : QColor(255, 214, 214);
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, role, colour);
    box->setPalette(palette);
}
