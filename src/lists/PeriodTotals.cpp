/*
 * Totals the charges of a period. parts splits the period into whole days, read from the per-day
 * table jimian_days, and partial days at its ends, read from jimian by 收费日期, with moments and days
 * written as SqlDialect text. sums adds receipts and each category's amount over all parts. days
 * lists receipts and totals per day, and countStatement builds one SELECT adding the counts.
 * closingRow turns Sums into a totals row for a list's columns.
 */
#include "PeriodTotals.h"

#include "Database.h"
#include "FeeCategories.h"
#include "SqlDialect.h"

#include <algorithm>

namespace {

// One sum per category field, in FeeCategories::fields order, then 合计. The readers rely on this
// order: category i is column 1+i and the total is column 1+count.
QString sumList(const QString& source)
{
    QStringList sums;
    for (const QString& field : FeeCategories::fields())
        sums << QStringLiteral("coalesce(sum(%1%2), 0)").arg(source, field);
    sums << QStringLiteral("coalesce(sum(%1合计), 0)").arg(source);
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

// From the 3rd at 08:00 to the 6th at 12:00, this gives pieces for the 3rd from 08:00 to 23:59:59
// and for the 6th from 00:00 to 12:00, and whole days from the 4th to the 5th. From 08:00 to 12:00
// on one day, it gives one piece and no whole days. If to comes before from, the parts are empty.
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
    out = {};
    const Parts p = parts(m_from, m_to);
    QStringList selects;
    QVariantList values;
    if (!p.wholeFrom.isEmpty()) {
        // Both kinds of select put a receipt count in column 0, so one loop reads them alike; each
        // adds two values, taken back as the pair at part*2.
        selects << QStringLiteral("SELECT coalesce(sum(receipts), 0), %1 FROM jimian_days "
                                  "WHERE day >= ? AND day <= ?")
                       .arg(sumList(QString()));
        values << p.wholeFrom << p.wholeTo;
    }
    for (const auto& [first, last] : p.pieces) {
        selects << QStringLiteral("SELECT count(*), %1 FROM jimian WHERE 收费日期 >= ? AND "
                                  "收费日期 <= ?")
                       .arg(sumList(QString()));
        values << first << last;
    }
    for (int part = 0; part < selects.size(); ++part) {
        Query query = m_db.query(selects.at(part), values.mid(part * 2, 2));
        // An aggregate without GROUP BY yields one row even when nothing matches, so each part
        // adds once; the error is checked after reading.
        if (query.next()) {
            out.receipts += query.int64(0);
            for (int i = 0; i < FeeCategories::count; ++i)
                out.amounts[size_t(i)] += Money::fromUnits(query.int64(1 + i));
            out.total += Money::fromUnits(query.int64(1 + FeeCategories::count));
        }
        if (query.error().failed())
            return query.error();
    }
    return {};
}

DbError PeriodTotals::days(QList<Day>& out)
{
    out.clear();
    const Parts p = parts(m_from, m_to);
    const auto add = [&](Query& query) {
        while (query.next()) {
            out << Day { SqlDialect::dateFromText(query.text(0)), query.int64(1),
                Money::fromUnits(query.int64(2)) };
        }
        return query.error();
    };
    if (!p.wholeFrom.isEmpty()) {
        // Whole days are listed only when they have receipts. Pieces group by the first ten
        // characters of 收费日期, so a day without charges is absent from both.
        Query whole = m_db.query(QStringLiteral("SELECT day, receipts, 合计 FROM jimian_days "
                                                "WHERE day >= ? AND day <= ? AND receipts > 0"),
            { p.wholeFrom, p.wholeTo });
        if (const DbError error = add(whole); error.failed())
            return error;
    }
    for (const auto& [first, last] : p.pieces) {
        Query piece = m_db.query(
            QStringLiteral("SELECT substr(收费日期, 1, 10), count(*), coalesce(sum(合计), 0) "
                           "FROM jimian WHERE 收费日期 >= ? AND 收费日期 <= ? GROUP BY 1"),
            { first, last });
        if (const DbError error = add(piece); error.failed())
            return error;
    }
    // In date order, a day read in two parts once.
    std::sort(out.begin(), out.end(), [](const Day& a, const Day& b) { return a.day < b.day; });
    // kept compacts the sorted list in place, adding receipts and total into the first entry of
    // each day.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (kept > 0 && out.at(kept - 1).day == out.at(i).day) {
            out[kept - 1].receipts += out.at(i).receipts;
            out[kept - 1].total += out.at(i).total;
        } else {
            out[kept++] = out.at(i);
        }
    }
    out.resize(kept);
    return {};
}

std::pair<QString, QVariantList> PeriodTotals::countStatement(
    const QDateTime& from, const QDateTime& to)
{
    const Parts p = parts(from, to);
    // Starting from "0" keeps the statement valid when the period has no parts (SELECT 0). The
    // values follow the ? marks in order: whole days first, then each piece.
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
        // category is the position of the column's expression among the category fields; it is out
        // of range when the expression is not one of them.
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
