#pragma once

#include <QDateEdit>
#include <functional>

// A date box (yyyy-MM-dd) typed the way it reads, whatever the operator puts between the
// parts: "2008-03-15", "2008/3/5" and "20080315" all give that date, and no key but Tab leaves
// the box (one stop for the whole date). A key that would make a date that does not exist is
// refused, with a word under the box, and the box does not let the walk or a save go on until
// the part is typed again: it never settles silently on a date nobody typed. Typing starts at
// the year whenever the box is entered by the keyboard or the program; the arrows, Home and
// End choose the part typed over; a pasted date replaces the whole date; clearing the whole
// text leaves no date (the box's special value); a box that shows no date starts from
// startDate when a digit is typed.
class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent = nullptr);

    void setStartDate(std::function<QDate()> startDate) { m_startDate = std::move(startDate); }
    // A date the program shows: what was typed before is forgotten.
    void showDate(const QDate& date);
    // The next digit types the date from its year.
    void typeFromTheYear() { startTyping(YearSection); }
    // Takes a part typed only in part as it stands (a month or day of one digit); false, with
    // the focus back in the box and the reason told again, while what was typed makes no date.
    bool settle();

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void type(QChar character);
    void pasteDate(const QString& text);
    void startTyping(Section section);
    // The part typed only in part, taken as it stands; false when it makes no date.
    bool takeTyped();
    void refuse(const QString& why);
    bool showsNoDate() const;

    std::function<QDate()> m_startDate;
    // The digits typed into the section being typed (Qt shows "3" as "03" once no second
    // digit could follow, so the section's text does not tell).
    QString m_typed;
    int m_typedSection = -1;
    QString m_refusal; // why a key was refused, until its part is typed again
};
