#pragma once

#include "DbError.h"
#include "FeeCategories.h"
#include "ListSource.h"
#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <array>

class Database;

// The takings of a period of charge dates, from its first moment to its last (both
// included, to the second): the whole days inside it from the per-day totals the database
// keeps, the parts of its first and last day from the receipts themselves. A year costs
// a few hundred rows read, not a hundred thousand.
class PeriodTotals {
public:
    struct Sums {
        qint64 receipts = 0;
        std::array<Money, FeeCategories::count> amounts {}; // in the fixed category order
        Money total; // 合计
    };
    struct Day {
        QDate day;
        qint64 receipts = 0;
        Money total;
    };

    PeriodTotals(Database& db, QDateTime from, QDateTime to);

    DbError sums(Sums& out);
    // The takings of every day of the period that has receipts, in date order.
    DbError days(QList<Day>& out);

    // The row "总计:" of a list of the period's charges: the count under the second column,
    // every category's total and the total of all under theirs, one text per field.
    static QStringList closingRow(const QList<ListColumn>& columns, const Sums& sums);

    // The number of receipts of a period as one statement and its values, for the list
    // of the period to be counted without counting its rows.
    static std::pair<QString, QVariantList> countStatement(
        const QDateTime& from, const QDateTime& to);

private:
    struct Parts {
        QString wholeFrom; // whole days from this day …
        QString wholeTo; // … to this day, both included (empty: none)
        QList<std::pair<QString, QString>> pieces; // moments of partial days
    };
    static Parts parts(const QDateTime& from, const QDateTime& to);

    Database& m_db;
    QDateTime m_from;
    QDateTime m_to;
};
