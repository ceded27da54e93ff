#pragma once

#include "DayClose.h"
#include "DbError.h"
#include "ShiftBook.h"

class Database;

// Reads closes from the trail: a day's (of an operator or of the whole desk) by the moments
// of its rows, a shift's by the rows that carry it. Two statements each, through the trail's
// indexes, however long the trail has grown.
class DayCloseReader {
public:
    explicit DayCloseReader(Database& db)
        : m_db(db)
    {
    }

    // operatorName nullopt: the whole desk.
    Result<DayClose> read(QDate day, const std::optional<QString>& operatorName);
    // The close of one operator's shift: what was taken and changed in it (for a shift made
    // afterwards for old receipts, those receipts).
    Result<DayClose> readShift(const Shift& shift);

private:
    // rows: which rows of the trail, values bound to choose them.
    DbError readTrail(int rows, QVariantList values, DayClose& close);

    Database& m_db;
};
