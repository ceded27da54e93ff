#pragma once

#include "DayClose.h"
#include "ListPageLayout.h"
#include "ListTable.h"

class FeeCategories;

// A day's close as it is printed and exported: the receipts taken, every edit (before and
// after) and deletion, what they changed, and the net takings, in the enabled categories
// and any other category that holds money that day.
namespace DayCloseReport {

inline QString title()
{
    return QStringLiteral("日结单");
}
// The one row of a day without receipts or changes, and of such a shift.
inline QString emptyText()
{
    return QStringLiteral("当日没有收费记录");
}
inline QString emptyShiftText()
{
    return QStringLiteral("本班没有收费记录");
}

ListTable table(const DayClose& close, const FeeCategories& categories);
// The printed heading: the operator (or the whole desk), the day, the moment of printing,
// and for a close printed before, that it is a reprint and when it was first printed.
ListPageLayout::Heading heading(
    const DayClose& close, const QDateTime& printedAt, const std::optional<QDateTime>& firstPrint);
// 长款, 短款 or 无长短款 for a counted drawer's difference.
QString differenceText(Money difference);
// "第 N 班 from 至 to", and who closed it when.
QString shiftText(const Shift& shift);
// The title of an exported close, which names its day and operator.
QString exportTitle(const DayClose& close);

} // namespace DayCloseReport
