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
    DayClose read(QDate day, const std::optional<QString>& operatorName, DbError* error = nullptr);
    // The close of one operator's shift: what was taken and changed between its start and
    // its end.
    DayClose readShift(const Shift& shift, DbError* error = nullptr);

private:
    DayClose readBetween(QDate day, const std::optional<QString>& operatorName,
        const QDateTime& from, const QDateTime& to, DbError* error);

    Database& m_db;
};
