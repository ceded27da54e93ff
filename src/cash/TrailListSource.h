#pragma once

#include "ListSource.h"
#include "Result.h"

#include <QDateTime>
#include <optional>

class Database;
class FeeCategories;
struct DbError;

// The trail of changes to receipts as a list: newest first, one row per save, edit and
// delete, with each enabled category's amount before (原…) and after, and the totals.
namespace TrailListSource {

inline QString title()
{
    return QStringLiteral("操作记录");
}

// The changes from `from` up to but not including `to`, of one operator or of every one.
ListSource make(const FeeCategories& categories, const QDateTime& from, const QDateTime& to,
    const std::optional<QString>& operatorName);
// Whether the list holds any row, found without counting them all.
Result<bool> hasRows(Database& db, const ListSource& source);

} // namespace TrailListSource
