#pragma once

#include <QDate>
#include <QString>

// What a character typed into a date box shown as yyyy-MM-dd does. Digits fill the year,
// the month and the day in turn; a separator ("-", "/", "." or "。") ends a month or day
// typed with one digit, and is passed over where nothing was typed yet (the box moved on by
// itself after a whole year or month). A digit that would make a date that does not exist is
// refused, and so is a separator that would leave a year short or a month or day of 0.
namespace DateTyping {

enum class Section { Year, Month, Day };

// Birth dates begin here: a year typed before it is refused.
inline constexpr int earliestYear = 1900;

enum class Verdict {
    Take, // the digit goes into the section
    NextSection, // the separator ends the section: the next one is typed
    PassOver, // nothing to end: the separator is dropped
    Refuse, // the character would make no date: dropped, and the operator told why
};

struct Step {
    Verdict verdict;
    QString why; // for Refuse
};

// `typed` is one character (full-width forms already made ASCII); soFar the digits typed into
// the section since it was entered; shown the date the box holds, whose other sections the
// typed one joins.
Step typed(QChar typed, Section section, const QString& soFar, const QDate& shown);
bool isSeparator(QChar character);
// Whether the section holds all the digits it takes: the next digit types it anew.
bool isFull(Section section, const QString& soFar);

// The date shown once a part typed only in part is taken as it stands (a month or day of one
// digit, the box's other parts as they are); an invalid date and why when it cannot stand (a
// year short, a month or day of 0).
struct Settled {
    QDate date;
    QString why;
};
Settled settle(Section section, const QString& soFar, const QDate& shown);

// A whole date written out as an operator would paste it: 2008-03-15, 2008/3/5, 2008.3.5,
// 20080315 (full-width forms too). Invalid when the text is no date that exists.
QDate parse(const QString& text);

} // namespace DateTyping
