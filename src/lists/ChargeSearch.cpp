#include "ChargeSearch.h"

#include "ChargeListSource.h"
#include "Database.h"
#include "LikePattern.h"
#include "PeriodTotals.h"
#include "SearchGrams.h"
#include "SqlDialect.h"

#include <QRegularExpression>

namespace ChargeSearch {

namespace {

// Conditions joined with AND, and their values in order. A condition may read differently
// for counting the rows and for reading them a page at a time.
struct Conditions {
    QStringList texts;
    QStringList countTexts;
    QVariantList values;
    bool onlyPeriod = true; // nothing but the period: counted from the per-day totals
    bool noneFound = false; // a fragment no receipt holds: the list is known to be empty

    void add(const QString& text, const QVariantList& more = {}, bool isPeriod = false)
    {
        texts << text;
        countTexts << text;
        values += more;
        onlyPeriod = onlyPeriod && isPeriod;
    }
    void addTwoWays(const QString& forPages, const QString& forCount, const QVariantList& more)
    {
        texts << forPages;
        countTexts << forCount;
        values += more;
        onlyPeriod = false;
    }
};

// Receipts holding a fragment's characters (or digit runs) that are this many or more are
// common: their pages are read along the charge dates, testing each receipt against the
// fragment's receipts, rather than reading every one of those and sorting them by date.
constexpr int commonFragment = 3000;

// "…" with the operator's wildcards, to be found anywhere in a field.
QString containsPattern(const QString& typed)
{
    return u'%' + LikePattern::fromOperatorPattern(typed) + u'%';
}

// A field matching a fragment: `check` (with one ?) and the pattern it is given.
struct FragmentCheck {
    QString check;
    QVariant pattern;
    bool gramDecides = false; // the fragment is one gram: holding it is matching it
};

// The receipts that hold the rarest two of these grams (characters of names, runs of three
// digits of numbers), and those whose names were too long to be taken apart, each checked
// against the fragment. The two lists are matched against each other in the index before
// any receipt is read.
void narrowByGrams(
    Database& db, Conditions& conditions, const QList<qint64>& grams, const FragmentCheck& fragment)
{
    const auto checkFragment
        = [&] { conditions.add(fragment.check, { fragment.pattern }); };
    // Nothing to look for after a fragment no receipt holds.
    if (grams.isEmpty() || conditions.noneFound)
        return checkFragment();
    // The receipts holding the rarest two grams, and which those are (the rarer first), in
    // one statement, one trip to a server. Each gram is counted up to the common mark in
    // the statement itself; the grams reach it as rows of its own, so that a server plans
    // it once for every fragment rather than again for each. A single gram needs no order.
    QString statement;
    QVariantList values;
    if (grams.size() == 1) {
        statement = QStringLiteral("SELECT row, NULL, NULL FROM (%1) AS found LIMIT ?")
                        .arg(SearchGrams::receiptsHolding(QStringLiteral("?")));
        values << grams.at(0);
    } else {
        QStringList typed;
        for (const qint64 gram : grams) {
            typed << QStringLiteral("(%1, CAST(? AS BIGINT))").arg(typed.size());
            values << gram;
        }
        statement = QStringLiteral(
            "WITH typed(place, gram) AS (VALUES %1), counted AS (SELECT place, gram, (SELECT "
            "count(*) FROM (SELECT 1 FROM jimian_grams WHERE jimian_grams.gram = typed.gram "
            "LIMIT %2) AS g) AS receipts FROM typed), two AS (SELECT place, gram, receipts FROM "
            "counted ORDER BY receipts, place LIMIT 2) SELECT row, (SELECT gram FROM two ORDER "
            "BY receipts, place LIMIT 1), (SELECT gram FROM two ORDER BY receipts DESC, place "
            "DESC LIMIT 1) FROM (%3 INTERSECT %4) AS found LIMIT ?")
                        .arg(typed.join(u','))
                        .arg(commonFragment)
                        .arg(SearchGrams::receiptsHolding(
                                 QStringLiteral("(SELECT min(gram) FROM two)")),
                            SearchGrams::receiptsHolding(
                                QStringLiteral("(SELECT max(gram) FROM two)")));
    }
    // Few receipts: they are found once here and handed on as a list, so the count and
    // every page read just those.
    QStringList found;
    QVariantList rarest = grams.size() == 1 ? values : values.mid(0, 2);
    Query rows = db.query(statement, values << commonFragment);
    while (rows.next()) {
        if (found.isEmpty() && grams.size() > 1)
            rarest = { rows.int64(1), rows.int64(2) };
        found << QString::number(rows.int64(0));
    }
    if (found.size() < commonFragment && !rows.error().failed()) {
        conditions.noneFound = conditions.noneFound || found.isEmpty();
        const QString inList = db.dialect().inBoundList(SqlDialect::rowIdColumn());
        conditions.addTwoWays(inList, inList, { QString(u'[' + found.join(u',') + u']') });
        return checkFragment();
    }
    // A server's planner takes holding the gram and matching the fragment for two chances
    // to be multiplied, and reads every receipt rather than walking the dates; when the gram
    // decides, the fragment is checked only where the gram cannot tell (a name too long to
    // be taken apart). The file walks the dates either way, one probe a receipt.
    if (fragment.gramDecides && db.isServer() && rarest.size() == 1) {
        const QString forPages
            = QStringLiteral("(EXISTS (SELECT 1 FROM jimian_grams WHERE gram = ? AND row = "
                             "jimian.rowid) OR (EXISTS (SELECT 1 FROM jimian_grams WHERE gram = "
                             "0 AND row = jimian.rowid) AND %1))")
                  .arg(fragment.check);
        const QString forCount
            = QStringLiteral("(rowid IN (SELECT row FROM jimian_grams WHERE gram = ?) OR (rowid "
                             "IN (SELECT row FROM jimian_grams WHERE gram = 0) AND %1))")
                  .arg(fragment.check);
        conditions.addTwoWays(forPages, forCount, { rarest.at(0), fragment.pattern });
        return;
    }
    // Many receipts: a page walks the charge dates and looks each receipt up in the index
    // (one probe each) rather than gathering every one of them first; the count takes the
    // list once.
    QStringList holds;
    QStringList lists;
    for (qsizetype i = 0; i < rarest.size(); ++i) {
        holds << QStringLiteral("EXISTS (SELECT 1 FROM jimian_grams WHERE gram IN (?, 0) AND "
                                "row = jimian.rowid)");
        lists << SearchGrams::receiptsHolding(QStringLiteral("?"));
    }
    const QString receipts = SqlDialect::rowIdColumn() + QStringLiteral(" IN (")
        + lists.join(QStringLiteral(" INTERSECT ")) + u')';
    conditions.addTwoWays(holds.join(QStringLiteral(" AND ")), receipts, rarest);
    checkFragment();
}
ListSource make(const FeeCategories& categories, const Conditions& conditions,
    const QList<ListSource::OrderKey>& order,
    const std::optional<std::pair<QDateTime, QDateTime>>& period)
{
    ListSource source = ChargeListSource::make(
        categories, conditions.texts.join(QStringLiteral(" AND ")), conditions.values, order);
    if (period) // no receipt without a charge date lies within a period
        source.neverEmpty << QStringLiteral("收费日期");
    source.knownEmpty = conditions.noneFound;
    if (period && conditions.onlyPeriod) {
        // A period alone is counted from the per-day totals.
        std::tie(source.countSql, source.countValues)
            = PeriodTotals::countStatement(period->first, period->second);
    } else if (conditions.countTexts != conditions.texts) {
        source.countSql = QStringLiteral("SELECT count(*) FROM jimian WHERE rowid <= ")
            + ListSource::lastRowMark() + QStringLiteral(" AND ")
            + conditions.countTexts.join(QStringLiteral(" AND "));
        source.countValues = conditions.values;
    }
    return source;
}

std::pair<QDateTime, QDateTime> addPeriod(
    Conditions& conditions, const QDateTime& first, const QDateTime& last)
{
    conditions.add(QStringLiteral("收费日期 >= ? AND 收费日期 <= ?"),
        { SqlDialect::dateTimeText(first), SqlDialect::dateTimeText(last) }, true);
    return { first, last };
}

QDateTime minuteStart(const QDateTime& at)
{
    return QDateTime(at.date(), QTime(at.time().hour(), at.time().minute()));
}

// One character of a name, or exactly three digits of a number: a fragment that is one gram.
bool nameIsOneGram(const QString& name)
{
    return name.size() == 1 && !LikePattern::hasWildcard(name) && !name.at(0).isSurrogate();
}

bool numberIsOneGram(const QString& number)
{
    static const QRegularExpression threeDigits(QStringLiteral("^[0-9]{3}$"));
    return threeDigits.match(number).hasMatch();
}

// A search for one character of a name, or for exactly three digits of a number, and
// nothing else: the index holds exactly its receipts, and counts them without reading
// one (a name too long to be taken apart is checked by itself).
void countByTheIndexAlone(
    const SqlDialect& dialect, ListSource& source, const ChargeSearchInput& input)
{
    if (input.useDates || !input.father.isEmpty() || !input.sex.isEmpty())
        return;
    if (input.name.isEmpty() && numberIsOneGram(input.number)) {
        source.countSql = QStringLiteral("SELECT count(*) FROM jimian_grams WHERE gram = ? AND "
                                         "row <= ")
            + ListSource::lastRowMark();
        source.countValues = { SearchGrams::ofNumber(input.number).value(0) };
        return;
    }
    if (input.number.isEmpty() && nameIsOneGram(input.name)) {
        const qint64 gram = SearchGrams::ofName(input.name).value(0);
        // The long names are few, or none: a server that reckoned them as many as the
        // receipts of a character checked every receipt's name instead.
        const QString longNames = dialect.rowIdAmong(
            QStringLiteral("SELECT row FROM jimian_grams WHERE gram = 0 AND row <= %1")
                .arg(ListSource::lastRowMark()));
        source.countSql = QStringLiteral("SELECT (SELECT count(*) FROM jimian_grams WHERE gram = "
                                         "? AND row <= %1) + (SELECT count(*) FROM jimian WHERE "
                                         "%2 AND rowid NOT IN (SELECT row FROM jimian_grams "
                                         "WHERE gram = ?) AND ")
                              .arg(ListSource::lastRowMark(), longNames)
            + dialect.likeIgnoringCase(QStringLiteral("姓名")) + u')';
        source.countValues = { gram, gram, containsPattern(input.name) };
    }
}

} // namespace

bool periodIsBackwards(const ChargeSearchInput& input, bool wholeDays)
{
    if (!input.useDates)
        return false;
    return wholeDays ? input.from.date() > input.to.date()
                     : minuteStart(input.from) > minuteStart(input.to);
}

ListSource fuzzy(Database& db, const FeeCategories& categories, const ChargeSearchInput& input)
{
    const SqlDialect& dialect = db.dialect();
    Conditions conditions;
    if (!input.number.isEmpty()) {
        const bool hasDigits = input.number.contains(QRegularExpression(QStringLiteral("[0-9]")));
        if (!hasDigits && !LikePattern::hasWildcard(input.number)) {
            conditions.add(QStringLiteral("1 = 0")); // no number is made of anything else
        } else {
            narrowByGrams(db, conditions, SearchGrams::ofNumber(input.number),
                { dialect.likeIgnoringCase(QStringLiteral("CAST(单号 AS TEXT)")),
                    containsPattern(input.number), numberIsOneGram(input.number) });
        }
    }
    if (!input.name.isEmpty()) {
        narrowByGrams(db, conditions, SearchGrams::ofName(input.name),
            { dialect.likeIgnoringCase(QStringLiteral("姓名")), containsPattern(input.name),
                nameIsOneGram(input.name) });
    }
    if (!input.father.isEmpty())
        conditions.add(dialect.likeIgnoringCase(QStringLiteral("父亲姓名")),
            { containsPattern(input.father) });
    if (!input.sex.isEmpty())
        conditions.add(QStringLiteral("性别 = ?"), { input.sex });
    std::optional<std::pair<QDateTime, QDateTime>> period;
    if (input.useDates) // the end is a minute on the picker: every second of it counts
        period = addPeriod(conditions, minuteStart(input.from), minuteStart(input.to).addSecs(59));
    ListSource source
        = make(categories, conditions, { { QStringLiteral("收费日期"), true } }, period);
    countByTheIndexAlone(dialect, source, input);
    return source;
}

ListSource exact(Database& db, const FeeCategories& categories, const ChargeSearchInput& input)
{
    const SqlDialect& dialect = db.dialect();
    Conditions conditions;
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([0-9]+)"));
    const auto number = leadingNumber.match(input.number);
    if (number.hasMatch() && number.captured(1).toLongLong() != 0)
        conditions.add(QStringLiteral("单号 = ?"), { number.captured(1).toLongLong() });
    // Equality, * and ? included: a pattern is what the fuzzy search is for.
    const auto exactly = [&](const QString& field, const QString& typed) {
        if (!typed.isEmpty())
            conditions.add(dialect.equalsIgnoringCase(field), { typed });
    };
    exactly(QStringLiteral("姓名"), input.name);
    exactly(QStringLiteral("父亲姓名"), input.father);
    if (!input.sex.isEmpty())
        conditions.add(QStringLiteral("性别 = ?"), { input.sex });
    std::optional<std::pair<QDateTime, QDateTime>> period;
    if (input.useDates) // dates only: the whole of the last day belongs to the period
        period = addPeriod(conditions, QDateTime(input.from.date(), QTime(0, 0)),
            QDateTime(input.to.date(), QTime(23, 59, 59)));
    return make(categories, conditions,
        { { QStringLiteral("收费日期"), false }, { QStringLiteral("单号"), false } }, period);
}

} // namespace ChargeSearch
