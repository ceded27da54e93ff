#pragma once

#include "DbError.h"
#include "Result.h"

#include <QDate>
#include <QDateTime>
#include <optional>

class Database;

// The day closes printed (table RiJie): each day's close of an operator, or of the whole
// desk, once printed is recorded with the moment of its first print, so that every later
// print is marked as a reprint.
class DayClosePrints {
public:
    explicit DayClosePrints(Database& db)
        : m_db(db)
    {
    }

    // When that close was first printed; nullopt when it never was. operatorName nullopt:
    // the whole desk's close.
    Result<std::optional<QDateTime>> firstPrint(
        QDate day, const std::optional<QString>& operatorName);
    // A print of that close: the first is kept, later ones are counted.
    DbError recordPrint(QDate day, const std::optional<QString>& operatorName, const QDateTime& at,
        const QString& printedBy);

private:
    Database& m_db;
};
