#include "PeriodTotals.h"

#include "Database.h"
#include "FeeCategories.h"
#include "SqlDialect.h"

#include <algorithm>

namespace {

// A sum as a whole number: a server sums whole numbers as decimals, and a day's row read
// with the sums would be turned into decimals as well.
QString sumOf(const QString& field)
{
    return QStringLiteral("CAST(coalesce(sum(%1), 0) AS BIGINT)").arg(field);
}

// Every category's sum, then that of 合计.
QString sumList()
{
    QStringList sums;
    for (const QString& field : FeeCategories::fields())
        sums << sumOf(field);
    sums << sumOf(QStringLiteral("合计"));
    return sums.join(u',');
}

QString moment(const QDateTime& at)
{
    return SqlDialect::dateTimeText(at);
}

} // namespace

PeriodTotals::PeriodTotals(Database& db, QDateTime from, QDateTime to)
    : m_db(db)
    , m_from(std::move(from))
    , m_to(std::move(to))
{
}

PeriodTotals::Parts PeriodTotals::parts(const QDateTime& m_from, const QDateTime& m_to)
{
    Parts parts;
    if (m_to < m_from)
        return parts;
    QDate firstWhole = m_from.date();
    QDate lastWhole = m_to.date();
    // A day is whole when the period takes it in from its first second to its last.
    if (m_from.time() != QTime(0, 0)) {
        const QDateTime dayEnd(m_from.date(), QTime(23, 59, 59));
        parts.pieces << std::pair { moment(m_from), moment(qMin(dayEnd, m_to)) };
        firstWhole = m_from.date().addDays(1);
    }
    if (m_to.time() < QTime(23, 59, 59) && m_to.date() >= firstWhole) {
        parts.pieces << std::pair { moment(QDateTime(m_to.date(), QTime(0, 0))), moment(m_to) };
        lastWhole = m_to.date().addDays(-1);
    }
    if (firstWhole <= lastWhole) {
        parts.wholeFrom = SqlDialect::dateText(firstWhole);
        parts.wholeTo = SqlDialect::dateText(lastWhole);
    }
    return parts;
}

DbError PeriodTotals::sums(Sums& out)
{
    return read(&out, nullptr);
}

DbError PeriodTotals::days(QList<Day>& out)
{
    return read(nullptr, &out);
}

DbError PeriodTotals::read(Sums* sums, QList<Day>* days)
{
    if (sums)
        *sums = {};
    if (days)
        days->clear();
    // Each part of the period in one statement: its sums in a row without a day, then its
    // days, every row as wide as the sums.
    const QString noAmounts = QStringLiteral("NULL,").repeated(FeeCategories::count);
    const Parts p = parts(m_from, m_to);
    QList<std::pair<QString, QVariantList>> statements;
    const auto add = [&](const QString& sumsOf, const QString& daysOf, const QVariantList& bounds) {
        QStringList selects;
        QVariantList values;
        if (sums) {
            selects << sumsOf;
            values += bounds;
        }
        if (days) {
            selects << daysOf;
            values += bounds;
        }
        statements << std::pair { selects.join(QStringLiteral(" UNION ALL ")), values };
    };
    if (!p.wholeFrom.isEmpty()) {
        add(QStringLiteral("SELECT NULL, %1, %2 FROM jimian_days WHERE day >= ? AND day <= ?")
                .arg(sumOf(QStringLiteral("receipts")), sumList()),
            QStringLiteral("SELECT day, receipts, %1合计 FROM jimian_days WHERE day >= ? AND day "
                           "<= ? AND receipts > 0")
                .arg(noAmounts),
            { p.wholeFrom, p.wholeTo });
    }
    for (const auto& [first, last] : p.pieces) {
        add(QStringLiteral("SELECT NULL, count(*), %1 FROM jimian WHERE 收费日期 >= ? AND 收费日期 "
                           "<= ?")
                .arg(sumList()),
            QStringLiteral("SELECT substr(收费日期, 1, 10), count(*), %1%2 FROM jimian WHERE "
                           "收费日期 >= ? AND 收费日期 <= ? GROUP BY 1")
                .arg(noAmounts, sumOf(QStringLiteral("合计"))),
            { first, last });
    }
    constexpr int totalColumn = 2 + FeeCategories::count;
    for (const auto& [sql, values] : std::as_const(statements)) {
        Query query = m_db.query(sql, values);
        while (query.next()) {
            if (!query.isNull(0)) { // only asked for with days
                *days << Day { SqlDialect::dateFromText(query.text(0)), query.int64(1),
                    Money::fromUnits(query.int64(totalColumn)) };
                continue;
            }
            sums->receipts += query.int64(1);
            for (int i = 0; i < FeeCategories::count; ++i)
                sums->amounts[size_t(i)] += Money::fromUnits(query.int64(2 + i));
            sums->total += Money::fromUnits(query.int64(totalColumn));
        }
        if (query.error().failed())
            return query.error();
    }
    if (!days)
        return {};
    // In date order, a day read in two parts once.
    std::sort(days->begin(), days->end(), [](const Day& a, const Day& b) { return a.day < b.day; });
    qsizetype kept = 0;
    for (qsizetype i = 0; i < days->size(); ++i) {
        if (kept > 0 && days->at(kept - 1).day == days->at(i).day) {
            (*days)[kept - 1].receipts += days->at(i).receipts;
            (*days)[kept - 1].total += days->at(i).total;
        } else {
            (*days)[kept++] = days->at(i);
        }
    }
    days->resize(kept);
    return {};
}

std::pair<QString, QVariantList> PeriodTotals::countStatement(
    const QDateTime& from, const QDateTime& to)
{
    const Parts p = parts(from, to);
    QStringList terms { QStringLiteral("0") };
    QVariantList values;
    if (!p.wholeFrom.isEmpty()) {
        terms << QStringLiteral("(SELECT coalesce(sum(receipts), 0) FROM jimian_days "
                                "WHERE day >= ? AND day <= ?)");
        values << p.wholeFrom << p.wholeTo;
    }
    for (const auto& [first, last] : p.pieces) {
        terms << QStringLiteral(
            "(SELECT count(*) FROM jimian WHERE 收费日期 >= ? AND 收费日期 <= ?)");
        values << first << last;
    }
    return { QStringLiteral("SELECT ") + terms.join(QStringLiteral(" + ")), values };
}

QStringList PeriodTotals::closingRow(const QList<ListColumn>& columns, const Sums& sums)
{
    QStringList cells;
    for (int field = 0; field < columns.size(); ++field) {
        const QString& expression = columns.at(field).expression;
        const int category = int(
            std::find(FeeCategories::fields().begin(), FeeCategories::fields().end(), expression)
            - FeeCategories::fields().begin());
        if (field == 0)
            cells << QStringLiteral("总计:");
        else if (field == 1)
            cells << QStringLiteral("共%1张").arg(sums.receipts);
        else if (category < FeeCategories::count)
            cells << sums.amounts[size_t(category)].toPlainText();
        else if (expression == QStringLiteral("合计"))
            cells << sums.total.toPlainText();
        else
            cells << QString();
    }
    return cells;
}
