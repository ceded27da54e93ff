#pragma once

#include "ListSource.h"

#include <QDateTime>
#include <QString>

class Database;
class FeeCategories;

// What the charge query is asked: the boxes as the operator filled them.
struct ChargeSearchInput {
    QString number; // 单号
    QString name; // 姓名
    QString father; // 父亲姓名
    QString sex; // 性别
    bool useDates = false; // 收费日期
    QDateTime from;
    QDateTime to;
};

// The lists the charge query finds, built from bound values only: a typed quote, % or _
// is searched for as itself; * and ? are the operator's wildcards, as in 定位. An empty
// box adds no condition.
namespace ChargeSearch {

// Each given text may stand anywhere in its field, newest charge first. The receipt number
// is looked for among its digits; a period takes in the whole minute of its end. The
// database is asked how common the typed fragments are, to read the fewest rows.
ListSource fuzzy(Database& db, const FeeCategories& categories, const ChargeSearchInput& input);
// Each given text must be the field, * and ? included (a number only when the text begins
// with one), by
// charge date and number; a period takes in whole days, its last day included.
ListSource exact(Database& db, const FeeCategories& categories, const ChargeSearchInput& input);

// The period runs backwards (its start lies after its end).
bool periodIsBackwards(const ChargeSearchInput& input, bool wholeDays);

} // namespace ChargeSearch
