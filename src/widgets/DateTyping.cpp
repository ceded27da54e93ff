/*
 * Decides, one character at a time, what typing into a date box does. typed sorts the character
 * into a digit, a separator or anything else; digit checks the section's digits against what that
 * section can still become; separator hands a part typed only in part to settle, the same call the
 * box makes when the operator leaves a part half typed. Every check reads the year and month from
 * the shown date, so whether a day exists depends on what the box already holds. parse stands
 * apart and reads a whole pasted date in one of two written forms.
 */
#include "DateTyping.h"

#include <QRegularExpression>

namespace DateTyping {

namespace {

Step refuse(const QString& why)
{
    return { Verdict::Refuse, why };
}

QString dayText(int year, int month, const QString& day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(day);
}

// The shown date in that month, its day kept where the month has it.
QDate inMonth(int year, int month, const QDate& shown)
{
    // Clamping the day keeps a change of year or month from making no date: shown 2008-01-31 moved
    // to month 2 gives 2008-02-29, and shown 2008-02-29 moved to 2009 gives 2009-02-28.
    return QDate(year, month, std::min(shown.day(), QDate(year, month, 1).daysInMonth()));
}

Step digit(Section section, const QString& candidate, const QDate& shown)
{
    const int value = candidate.toInt();
    switch (section) {
    case Section::Year: {
        // The latest year this beginning can still become must not lie before the earliest.
        int latest = value;
        // Pads the beginning with nines to the largest year it can grow into: "18" becomes 1899,
        // before 1900, so that digit is refused; "19" becomes 1999 and is taken.
        for (qsizetype digits = candidate.size(); digits < 4; ++digits)
            latest = latest * 10 + 9;
        if (candidate.size() > 4 || latest < earliestYear)
            return refuse(QStringLiteral("出生日期不能早于 %1 年").arg(earliestYear));
        return { Verdict::Take, {} };
    }
    case Section::Month:
        // One month digit is always taken, since a second may follow; two must make 1 to 12, so
        // "1" then "3" is refused as 13.
        if (candidate.size() > 2 || (candidate.size() == 2 && (value < 1 || value > 12)))
            return refuse(QStringLiteral("没有 %1 月").arg(candidate));
        return { Verdict::Take, {} };
    case Section::Day:
        // The day is checked against the shown year and month only once it has two digits: in
        // February 2008 "3" is taken and "30" refused.
        if (candidate.size() > 2
            || (candidate.size() == 2 && !QDate(shown.year(), shown.month(), value).isValid()))
            return refuse(QStringLiteral("没有 %1 这一天")
                              .arg(dayText(shown.year(), shown.month(), candidate)));
        return { Verdict::Take, {} };
    }
    return { Verdict::Take, {} };
}

Step separator(Section section, const QString& soFar, const QDate& shown)
{
    // Nothing typed yet means the box moved on by itself, so a "-" after a whole year does not
    // skip the month.
    if (soFar.isEmpty())
        return { Verdict::PassOver, {} };
    const Settled settled = settle(section, soFar, shown);
    if (!settled.why.isEmpty())
        return refuse(settled.why);
    // The day is the last section, so ending it moves nowhere.
    return { section == Section::Day ? Verdict::PassOver : Verdict::NextSection, {} };
}

} // namespace

bool isSeparator(QChar character)
{
    return character == u'-' || character == u'/' || character == u'.' || character == u'。';
}

bool isFull(Section section, const QString& soFar)
{
    return soFar.size() >= (section == Section::Year ? 4 : 2);
}

Step typed(QChar typed, Section section, const QString& soFar, const QDate& shown)
{
    // The candidate is the section's digits with the new one appended, so each check sees what the
    // section would read after the key.
    if (typed >= u'0' && typed <= u'9')
        return digit(section, soFar + typed, shown);
    if (isSeparator(typed))
        return separator(section, soFar, shown);
    return refuse(QStringLiteral("出生日期只能输入数字和“-”"));
}

Settled settle(Section section, const QString& soFar, const QDate& shown)
{
    // Nothing typed leaves the shown date as it is.
    if (soFar.isEmpty())
        return { shown, {} };
    const int value = soFar.toInt();
    switch (section) {
    case Section::Year:
        // A year shorter than four digits is refused rather than completed.
        if (soFar.size() < 4)
            return { {}, QStringLiteral("年份要写四位数字，例如 2008") };
        return { inMonth(value, shown.month(), shown), {} };
    case Section::Month:
        if (value < 1 || value > 12)
            return { {}, QStringLiteral("没有 %1 月").arg(soFar) };
        return { inMonth(shown.year(), value, shown), {} };
    case Section::Day:
        break;
    }
    // A one-digit day such as "5" stands as the 5th; "0" gives an invalid date and the refusal.
    const QDate day(shown.year(), shown.month(), value);
    if (!day.isValid())
        return { {},
            QStringLiteral("没有 %1 这一天").arg(dayText(shown.year(), shown.month(), soFar)) };
    return { day, {} };
}

QDate parse(const QString& text)
{
    static const QRegularExpression written(
        QStringLiteral(R"(^([0-9]{4})[-/.。]([0-9]{1,2})[-/.。]([0-9]{1,2})$)"));
    static const QRegularExpression packed(QStringLiteral(R"(^([0-9]{4})([0-9]{2})([0-9]{2})$)"));
    // Compatibility normalization turns full-width digits into ASCII ones, so full-width input
    // meets the same patterns.
    const QString ascii = text.trimmed().normalized(QString::NormalizationForm_KC);
    for (const QRegularExpression* form : { &written, &packed }) {
        const QRegularExpressionMatch match = form->match(ascii);
        if (match.hasMatch())
            return QDate(
                match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    }
    return {};
}

} // namespace DateTyping
