/*
 * Sums a close's changes for each fee category and in total. An edit counts as after minus before,
 * a deletion as its before amount, and the net is the takings plus the edit differences minus the
 * deletions. For example, takings of 100, one edit from 20 to 30 and one deletion of 15 give 100 +
 * 10 − 15 = 95.
 */
#include "DayClose.h"

CategoryAmounts DayClose::editDifference() const
{
    CategoryAmounts sum {};
    for (const DayCloseChange& edit : edits) {
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += edit.after[i] - edit.before[i];
    }
    return sum;
}

Money DayClose::editDifferenceTotal() const
{
    Money sum;
    for (const DayCloseChange& edit : edits)
        sum += edit.afterTotal - edit.beforeTotal;
    return sum;
}

CategoryAmounts DayClose::deleted() const
{
    CategoryAmounts sum {};
    for (const DayCloseChange& deletion : deletions) {
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += deletion.before[i];
    }
    return sum;
}

Money DayClose::deletedTotal() const
{
    Money sum;
    for (const DayCloseChange& deletion : deletions)
        sum += deletion.beforeTotal;
    return sum;
}

CategoryAmounts DayClose::net() const
{
    const CategoryAmounts difference = editDifference();
    const CategoryAmounts gone = deleted();
    CategoryAmounts sum {};
    for (size_t i = 0; i < sum.size(); ++i)
        sum[i] = takings[i] + difference[i] - gone[i];
    return sum;
}

Money DayClose::netTotal() const
{
    return takingsTotal + editDifferenceTotal() - deletedTotal();
}
