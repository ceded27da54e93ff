#pragma once

#include "DayClose.h"
#include "DbError.h"
#include "ShiftBook.h"

class Database;

// Reads a day's close from the trail: two statements over that day's rows only, through
// the index of the trail's moments (and operators), however long the trail has grown.
class DayCloseReader {
public:
    explicit DayCloseReader(Database& db)
        : m_db(db)
    {
    }

    // operatorName nullopt: the whole desk.
    Result<DayClose> read(QDate day, const std::optional<QString>& operatorName);
    // The close of one operator's shift: what was taken and changed between its start and
    // its end.
    Result<DayClose> readShift(const Shift& shift);

private:
    Result<DayClose> readBetween(QDate day, const std::optional<QString>& operatorName,
        const QDateTime& from, const QDateTime& to);

    Database& m_db;
};
