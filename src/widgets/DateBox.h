#pragma once

#include <QDateEdit>
#include <functional>

// A date box (yyyy-MM-dd) typed the way it reads, whatever the operator puts between the
// parts: "2008-03-15", "2008/3/5" and "20080315" all give that date, and no key leaves the
// box but Tab (one stop for the whole date). A digit that would make a date that does not
// exist is refused, with a word beside the box. Typing starts at the year whenever the box is
// entered by the keyboard or the program, a pasted date replaces the whole date, and a box
// that shows no date (its special value) starts from startDate when a digit is typed.
class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent = nullptr);

    void setStartDate(std::function<QDate()> startDate) { m_startDate = std::move(startDate); }
    // The next digit types the date from its year.
    void typeFromTheYear() { startTyping(YearSection); }

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void type(QChar character);
    void pasteDate(const QString& text);
    void startTyping(Section section);
    bool showsNoDate() const;

    std::function<QDate()> m_startDate;
    // The digits typed into the section being typed (Qt shows "3" as "03" once no second
    // digit could follow, so the section's text does not tell).
    QString m_typed;
    int m_typedSection = -1;
};
