#pragma once

#include "DayClose.h"
#include "DbError.h"
#include "Result.h"

#include <QDateTime>
#include <optional>

class Database;

// The closes printed (table RiJie): a day's close of the whole desk, and each shift's close,
// once printed is recorded with the moment of its first print, so that every later print of
// the same close is marked as a reprint. A shift closed again after a reopening is a new close.
class DayClosePrints {
public:
    explicit DayClosePrints(Database& db)
        : m_db(db)
    {
    }

    // When that close was first printed; nullopt when it never was.
    Result<std::optional<QDateTime>> firstPrint(const DayClose& close);
    // A print of that close: the first is kept, later ones are counted.
    DbError recordPrint(const DayClose& close, const QDateTime& at, const QString& printedBy);

private:
    Database& m_db;
};
