/*
 * Checks the charge searches against answers worked out here from the receipts themselves.
 * Receipts go into jimian, either from fill() with seeded random names, numbers and moments or as
 * literal rows. Each source built by ChargeSearch::fuzzy or ChargeSearch::exact is read through a
 * ListPager, and its hits are compared as sets, or in order where order matters. Expected hits
 * come from scanning the remembered receipts with matchesAnywhere, which turns * and ? into
 * regular-expression wildcards. Other slots check that a later count leaves out new rows, that
 * ChargeTable edits keep jimian_grams and jimian_days in step, that PeriodTotals agrees with a
 * scan, and SummaryPeriod::of.
 */
#include "ChargeSearch.h"
#include "ChargeTable.h"
#include "FeeCategories.h"
#include "ListPager.h"
#include "PeriodTotals.h"
#include "SqlDialect.h"
#include "SummaryPeriod.h"
#include "TestEnvironment.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

// The charge query's searches and the summary's periods, checked against the plain answer
// worked out here from every receipt.
class tst_ChargeSearch : public QObject {
    Q_OBJECT

private slots:
    void fragmentsFindWhatAScanFinds();
    void commonFragmentsReadAlongTheDates();
    // QTest runs each slot once for every row its _data slot adds, fetching the columns by name
    // with QFETCH.
    void aLaterCountLeavesOutNewReceipts_data();
    void aLaterCountLeavesOutNewReceipts();
    void typedCharactersAreData_data();
    void typedCharactersAreData();
    void exactSearch_data();
    void exactSearch();
    void periodsTakeInTheirLastMinuteOrDay();
    void editsAndDeletesMoveTheIndexAndTheDays();
    void periodTotalsEqualTheReceipts();
    void summaryPeriods_data();
    void summaryPeriods();
};

namespace {

// One receipt as fill() wrote it, kept so that expected hits and sums can be worked out without
// asking the database.
struct Charge {
    qint64 number;
    QString name;
    // The moment as yyyy-MM-dd HH:mm:ss text, so comparing strings orders it as time and left(10)
    // gives its day.
    QString moment;
    qint64 total; // ten-thousandths
};

// Receipts with names from a few characters (so fragments are shared) over a few days.
QList<Charge> fill(TestEnvironment& env, int count, quint32 seed = 7)
{
    // A fixed seed writes the same receipts on every run, so a failing case repeats.
    QRandomGenerator random(seed);
    // The quote, %, _ and letters of both cases make sure names hold characters that LIKE or SQL
    // quoting treat specially.
    const QString characters = QStringLiteral("李王张明华丽小四五O'%_aB");
    QList<Charge> charges;
    for (int i = 0; i < count; ++i) {
        Charge c;
        // bounded(8) gives 0 to 7, so days run from 10 to 17 March 2008.
        const QDate day = QDate(2008, 3, 10).addDays(random.bounded(8));
        // The day as yyMMdd loses its leading zero as a number: 2008-03-15 with 42 drawn gives
        // 80315 * 1000 + 42 = 80315042.
        c.number
            = day.toString(QStringLiteral("yyMMdd")).toLongLong() * 1000 + random.bounded(1000);
        // Names of one to four characters drawn from the set above.
        const int length = 1 + random.bounded(4);
        for (int k = 0; k < length; ++k)
            c.name += characters.at(random.bounded(int(characters.size())));
        c.moment = QDateTime(day, QTime(random.bounded(24), random.bounded(60), random.bounded(60)))
                       .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // 0 to 99999 times 100, so totals run from 0 to 9999900.
        c.total = random.bounded(100000) * 100;
        const DbError error
            = env.db.run(QStringLiteral("INSERT INTO jimian (单号, 姓名, 收费日期, 合计) "
                                        "VALUES (?, ?, ?, ?)"),
                { c.number, c.name, c.moment, c.total });
        // Two receipts can draw the same day and the same three digits; the second insert fails on
        // the key and is not remembered, so it is never expected.
        if (error.isDuplicateKey())
            continue;
        charges << c;
    }
    return charges;
}

// Reads every hit of a source as the set of its first cells, optionally handing back the pager's
// count. qFatal is used because QVERIFY returns from the enclosing function and cannot be used in
// one that returns a set.
QSet<qint64> found(TestEnvironment& env, const ListSource& source, qint64* counted = nullptr)
{
    ListPager pager(env.db, source);
    if (pager.open().failed())
        qFatal("search failed");
    if (counted)
        *counted = pager.count();
    QList<ListRow> rows;
    // 100000 rows is more than any test here writes, so a single call reads the whole list.
    if (pager.first(100000, rows).failed())
        qFatal("reading the hits failed");
    QSet<qint64> numbers;
    for (const ListRow& row : rows)
        numbers << row.cells.at(0).toLongLong();
    return numbers;
}

// The operator's pattern as a regular expression over the whole field.
bool matchesAnywhere(const QString& field, const QString& typed)
{
    // Each * becomes .*, each ? becomes ., and every other character is escaped, so % and _ stay
    // literal; 李*明 becomes 李.*明. The pattern is not anchored, so it matches anywhere in the field,
    // ignoring case.
    QString pattern;
    for (const QChar c : typed)
        pattern += c == u'*' ? QStringLiteral(".*")
            : c == u'?'      ? QStringLiteral(".")
                             : QRegularExpression::escape(c);
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption)
        .match(field)
        .hasMatch();
}

} // namespace

// 600 receipts are searched by name and by number fragments, each hit set checked against a scan
// of every receipt.
void tst_ChargeSearch::fragmentsFindWhatAScanFinds()
{
    TestEnvironment env;
    const QList<Charge> charges = fill(env, 600);
    const FeeCategories categories = FeeCategories::load(env.db).value();
    // Single characters, longer fragments, LIKE's % and _, a quote, patterns with * and ?, a bare
    // *, and a character fill never uses.
    const QStringList names { "李", "明华", "小四五", "b", "O'", "%", "_", "李*明", "?四", "*",
        "无" };
    // abc holds no digit and no wildcard, so it is expected to find nothing.
    const QStringList numbers { "803", "0803", "8031", "3", "80", "*1?", "abc", "80315" };
    for (const QString& name : names) {
        ChargeSearchInput in;
        in.name = name;
        QSet<qint64> expected;
        for (const Charge& c : charges) {
            if (matchesAnywhere(c.name, name))
                expected << c.number;
        }
        qint64 counted = 0;
        const ListSource source = ChargeSearch::fuzzy(env.db, categories, in);
        // knownEmpty may be set only when the scan finds nothing; it may stay false even then.
        QVERIFY(!source.knownEmpty || expected.isEmpty());
        QCOMPARE(found(env, source, &counted), expected);
        // The pager's count has to agree with the rows read, not just the set.
        QCOMPARE(counted, expected.size());
    }
    // A fragment no receipt holds: known to be empty before the list is read.
    ChargeSearchInput absent;
    absent.name = QStringLiteral("无此人");
    QVERIFY(ChargeSearch::fuzzy(env.db, categories, absent).knownEmpty);
    for (const QString& number : numbers) {
        ChargeSearchInput in;
        in.number = number;
        QSet<qint64> expected;
        // A number box with no digit and no wildcard is expected to match nothing rather than be
        // ignored.
        const bool digits = number.contains(QRegularExpression(QStringLiteral("[0-9*?]")));
        for (const Charge& c : charges) {
            if (digits && matchesAnywhere(QString::number(c.number), number))
                expected << c.number;
        }
        qint64 counted = 0;
        QCOMPARE(found(env, ChargeSearch::fuzzy(env.db, categories, in), &counted), expected);
        QCOMPARE(counted, expected.size());
    }
    // Every box empty: every charge, newest first.
    ListPager all(env.db, ChargeSearch::fuzzy(env.db, categories, {}));
    QVERIFY(!all.open().failed());
    QCOMPARE(all.count(), charges.size());
    QList<ListRow> rows;
    QVERIFY(!all.first(2, rows).failed());
    // Both cells are compared as text, which for this date form is time order, so the first row
    // must be the newest.
    QVERIFY(rows.at(0).cells.at(6).toString() >= rows.at(1).cells.at(6).toString());
}

void tst_ChargeSearch::commonFragmentsReadAlongTheDates()
{
    // So many receipts hold 李 that its pages are read along the charge dates.
    TestEnvironment env;
    {
        // One transaction around the 4800 inserts, committed before any search.
        Database::Transaction transaction(env.db);
        const QDateTime start(QDate(2008, 3, 15), QTime(0, 0));
        // Every third receipt is named 王五 and the rest 李 followed by i, so 李 is in 3200 names.
        for (int i = 1; i <= 4800; ++i)
            env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 收费日期) VALUES (?, ?, ?)"),
                { 803000000 + i,
                    i % 3 == 0 ? QStringLiteral("王五") : QStringLiteral("李%1").arg(i),
                    SqlDialect::dateTimeText(start.addSecs(60 * (i * 37 % 4800))) });
        QVERIFY(!transaction.commit().failed());
    }
    ChargeSearchInput in;
    in.name = QStringLiteral("李");
    const ListSource source = ChargeSearch::fuzzy(env.db, FeeCategories::load(env.db).value(), in);
    // The condition itself has to join on row = jimian.rowid, not merely give the right rows.
    QVERIFY(source.condition.contains(QStringLiteral("row = jimian.rowid")));
    qint64 counted = 0;
    const QSet<qint64> numbers = found(env, source, &counted);
    // 4800 - 4800 / 3 = 3200 receipts named with 李.
    QCOMPARE(counted, 4800 - 4800 / 3);
    QCOMPARE(numbers.size(), counted);
    ListPager pager(env.db, source);
    QVERIFY(!pager.open().failed());
    QList<ListRow> page;
    QVERIFY(!pager.first(100, page).failed());
    // The first page must start with the latest 李 moment, as a LIKE scan finds it.
    QString newest = page.first().cells.at(6).toString();
    QCOMPARE(newest,
        env.value(QStringLiteral("SELECT max(收费日期) FROM jimian WHERE 姓名 LIKE '李%'"))
            .toString());
}

void tst_ChargeSearch::aLaterCountLeavesOutNewReceipts_data()
{
    // The searches counted otherwise than by reading their condition: from the index alone
    // (one character, three digits) or through the fragment's receipts (a common fragment).
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::newRow("one character") << QStringLiteral("李") << QString();
    QTest::newRow("three digits") << QString() << QStringLiteral("803");
    QTest::newRow("a common fragment") << QStringLiteral("李明") << QString();
}

void tst_ChargeSearch::aLaterCountLeavesOutNewReceipts()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    TestEnvironment env;
    // 3100 receipts, all named 李明 with a digit 0 to 6 and numbered from 803000001, so each of the
    // three searches finds every one and fills more than one 100-row page.
    const int receipts = 3100;
    const QDateTime start(QDate(2008, 3, 15), QTime(8, 0));
    {
        Database::Transaction transaction(env.db);
        for (int i = 1; i <= receipts; ++i)
            env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 收费日期) VALUES (?, ?, ?)"),
                { 803000000 + i, QStringLiteral("李明%1").arg(i % 7),
                    SqlDialect::dateTimeText(start.addSecs(i)) });
        QVERIFY(!transaction.commit().failed());
    }
    ChargeSearchInput in;
    in.name = name;
    in.number = number;
    const ListSource source = ChargeSearch::fuzzy(env.db, FeeCategories::load(env.db).value(), in);
    // These searches must bring their own count statement.
    QVERIFY(!source.countSql.isEmpty());
    ListPager pager(env.db, source);
    // Counting::Later opens without counting, so the count happens only after the insert below.
    QVERIFY(!pager.open(ListPager::Counting::Later).failed());
    QList<ListRow> page;
    bool more = false;
    QVERIFY(!pager.first(100, page, &more).failed());
    QVERIFY(more);
    // Another desk saves a receipt the search would find, before this one is counted.
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 收费日期) VALUES (?, ?, ?)"),
        { 803999999, QStringLiteral("李明新"), SqlDialect::dateTimeText(start.addDays(1)) });
    QVERIFY(!pager.countRows().failed());
    // 803999999 named 李明新 matches 李, 803 and 李明 alike, yet the count stays at the 3100 present at
    // opening.
    QCOMPARE(pager.count(), receipts);
}

void tst_ChargeSearch::typedCharactersAreData_data()
{
    // Each row pairs what the operator types with the names expected back, in list order.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("quote") << "O'B" << QStringList { "O'Brien" };
    // % is literal, so 100% must not find 1000王.
    QTest::newRow("percent") << "100%" << QStringList { "100%王" };
    // _ is literal, so a_b must not find axb.
    QTest::newRow("underscore") << "a_b" << QStringList { "a_b" };
    QTest::newRow("letters without case") << "TOM" << QStringList { "tom" };
    QTest::newRow("star") << "王*丽" << QStringList { "王丽", "王小丽" }; // newest first
    // ? stands for exactly one character, so 王丽 is not found.
    QTest::newRow("question mark") << "王?丽" << QStringList { "王小丽" };
}

void tst_ChargeSearch::typedCharactersAreData()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    TestEnvironment env;
    // Numbers count from 1, giving each receipt its own key; all share one moment, so newest first
    // leaves 王丽, written last, ahead of 王小丽.
    int number = 1;
    for (const char* name :
        { "O'Brien", "100%王", "1000王", "a_b", "axb", "tom", "王小丽", "王丽" })
        env.sql(
            QStringLiteral(
                "INSERT INTO jimian (单号, 姓名, 收费日期) VALUES (?, ?, '2008-03-15 10:00:00')"),
            { number++, QString::fromUtf8(name) });
    ChargeSearchInput in;
    in.name = typed;
    ListPager pager(env.db, ChargeSearch::fuzzy(env.db, FeeCategories::load(env.db).value(), in));
    QVERIFY(!pager.open().failed());
    QList<ListRow> rows;
    QVERIFY(!pager.first(100, rows).failed());
    QStringList got;
    for (const ListRow& row : rows)
        got << row.cells.at(1).toString();
    QCOMPARE(got, names);
}

void tst_ChargeSearch::exactSearch_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("father");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("number") << "803151"
                            << ""
                            << "" << QList<qint64> { 803151 };
    // Only the leading digits count: 803151abc searches 803151.
    QTest::newRow("number and more") << "803151abc"
                                     << ""
                                     << "" << QList<qint64> { 803151 };
    // A number of 0 counts as no number, so all four rows come back.
    QTest::newRow("zero ignores the number")
        << "0"
        << ""
        << "" << QList<qint64> { 803150, 803151, 803152, 803153 };
    // Text with no leading digits is ignored as a number, leaving the name 李, which 张李 and 李四 do
    // not equal.
    QTest::newRow("text ignores the number") << "abc"
                                             << "李"
                                             << "" << QList<qint64> { 803150 };
    QTest::newRow("exact name only") << ""
                                     << "李"
                                     << "" << QList<qint64> { 803150 };
    // * and ? are characters like any other here: the fuzzy search takes patterns.
    QTest::newRow("a star in the name is a star") << ""
                                                  << "李*"
                                                  << "" << QList<qint64> { 803153 };
    QTest::newRow("a star alone finds no name") << ""
                                                << "*"
                                                << "" << QList<qint64> {};
    QTest::newRow("a question mark in the father's name") << ""
                                                          << ""
                                                          << "王?" << QList<qint64> { 803153 };
    // No name is 李 followed by a literal ?, so nothing is found.
    QTest::newRow("a question mark matches no other character") << ""
                                                                << "李?"
                                                                << "" << QList<qint64> {};
    // 803151 has the father 王, which is not 王五, so it is left out.
    QTest::newRow("the father's name exactly") << ""
                                               << ""
                                               << "王五" << QList<qint64> { 803152 };
}

void tst_ChargeSearch::exactSearch()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, father);
    QFETCH(QList<qint64>, expected);
    TestEnvironment env;
    // Four rows half an hour apart, one with no father, and 803153 whose name and father hold a
    // literal * and ?.
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 父亲姓名, 收费日期) VALUES "
                           "(803150, '李', NULL, '2008-03-15 09:00:00'), (803151, '张李', '王', "
                           "'2008-03-15 09:30:00'),"
                           "(803152, '李四', '王五', '2008-03-15 10:00:00'), (803153, '李*', "
                           "'王?', '2008-03-15 10:30:00')"));
    ChargeSearchInput in;
    in.number = number;
    in.name = name;
    in.father = father;
    ListPager pager(env.db, ChargeSearch::exact(env.db, FeeCategories::load(env.db).value(), in));
    QVERIFY(!pager.open().failed());
    QList<ListRow> rows;
    QVERIFY(!pager.first(100, rows).failed());
    QList<qint64> got;
    for (const ListRow& row : rows)
        got << row.cells.at(0).toLongLong();
    QCOMPARE(got, expected); // by charge date and number
    // The count has to agree with the rows read.
    QCOMPARE(pager.count(), expected.size());
}

void tst_ChargeSearch::periodsTakeInTheirLastMinuteOrDay()
{
    TestEnvironment env;
    // Rows sit either side of each edge: a second before and at midnight on the 15th, inside and
    // just after the minute 10:00, and a second before and at midnight on the 17th.
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 收费日期) VALUES "
                           "(1, 'a', '2008-03-14 23:59:59'), (2, 'b', '2008-03-15 00:00:00'),"
                           "(3, 'c', '2008-03-15 10:00:45'), (4, 'd', '2008-03-15 10:01:00'),"
                           "(5, 'e', '2008-03-16 23:59:59'), (6, 'f', '2008-03-17 00:00:00')"));
    const FeeCategories categories = FeeCategories::load(env.db).value();
    ChargeSearchInput in;
    in.useDates = true;
    in.from = QDateTime(QDate(2008, 3, 15), QTime(0, 0));
    in.to = QDateTime(QDate(2008, 3, 15), QTime(10, 0));
    qint64 counted = 0;
    // The fuzzy search's end at 10:00 takes in the charge of 10:00:45.
    QCOMPARE(
        found(env, ChargeSearch::fuzzy(env.db, categories, in), &counted), (QSet<qint64> { 2, 3 }));
    QCOMPARE(counted, 2);
    // The exact search's dates take in the whole last day.
    in.to = QDateTime(QDate(2008, 3, 16), QTime(8, 0));
    // to on the 16th at 08:00 reaches to 23:59:59 that day, so 4 and 5 are in and 6 at midnight on
    // the 17th is out.
    QCOMPARE(found(env, ChargeSearch::exact(env.db, categories, in), &counted),
        (QSet<qint64> { 2, 3, 4, 5 }));
    QCOMPARE(counted, 4);
    // A period that runs backwards searches nothing.
    in.from = QDateTime(QDate(2008, 3, 16), QTime(9, 0));
    in.to = QDateTime(QDate(2008, 3, 16), QTime(8, 0));
    // As times, 09:00 after 08:00 on the same day runs backwards.
    QVERIFY(ChargeSearch::periodIsBackwards(in, false));
    QVERIFY(!ChargeSearch::periodIsBackwards(in, true)); // the same day, as dates
    in.useDates = false;
    // With useDates off the dates are not used, and this period is not reported as backwards.
    QVERIFY(!ChargeSearch::periodIsBackwards(in, false));
}

void tst_ChargeSearch::editsAndDeletesMoveTheIndexAndTheDays()
{
    TestEnvironment env;
    ChargeTable table(env.db);
    ChargeRecord record;
    record.number = 803150;
    record.name = QStringLiteral("李四");
    record.chargedAt = QDateTime(QDate(2008, 3, 15), QTime(9, 0));
    // 10 yuan reads as 100000 in the day row, the units of ten-thousandths.
    record.amounts[0] = Money::fromYuan(10);
    record.total = Money::fromYuan(10);
    QVERIFY(!table.insert(record).failed());
    const FeeCategories categories = FeeCategories::load(env.db).value();
    auto byName = [&](const QString& name) {
        ChargeSearchInput in;
        in.name = name;
        return found(env, ChargeSearch::fuzzy(env.db, categories, in));
    };
    auto byNumber = [&](const QString& number) {
        ChargeSearchInput in;
        in.number = number;
        return found(env, ChargeSearch::fuzzy(env.db, categories, in));
    };
    // Reads receipts, 疫苗款 and 合计 for one day, joined by spaces.
    auto day = [&](const QString& date) {
        return env
            .value(QStringLiteral("SELECT receipts || ' ' || 疫苗款 || ' ' || 合计 FROM "
                                  "jimian_days WHERE day = ?"),
                { date })
            .toString();
    };
    QCOMPARE(byName(QStringLiteral("四")), (QSet<qint64> { 803150 }));
    QCOMPARE(day(QStringLiteral("2008-03-15")), QStringLiteral("1 100000 100000"));

    // An edit changes the name, the number, the amounts and the day.
    record.name = QStringLiteral("王五");
    record.number = 803161;
    record.chargedAt = QDateTime(QDate(2008, 3, 16), QTime(9, 0));
    record.amounts[0] = Money::fromYuan(25);
    record.total = Money::fromYuan(25);
    // The update has to take out the old name's fragments and number, put in the new ones, and
    // move the receipt and its amounts from the 15th to the 16th.
    QVERIFY(!table.update(record).failed());
    QVERIFY(byName(QStringLiteral("四")).isEmpty());
    QCOMPARE(byName(QStringLiteral("五")), (QSet<qint64> { 803161 }));
    // 0315 was only in the old number 803150.
    QVERIFY(byNumber(QStringLiteral("0315")).isEmpty());
    QCOMPARE(byNumber(QStringLiteral("3161")), (QSet<qint64> { 803161 }));
    QCOMPARE(day(QStringLiteral("2008-03-15")), QStringLiteral("0 0 0"));
    QCOMPARE(day(QStringLiteral("2008-03-16")), QStringLiteral("1 250000 250000"));

    QVERIFY(!table.remove(record.rowId).failed());
    QVERIFY(byName(QStringLiteral("五")).isEmpty());
    QCOMPARE(day(QStringLiteral("2008-03-16")), QStringLiteral("0 0 0"));
    // With the only receipt removed, no fragment rows are left.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian_grams")).toInt(), 0);
}

void tst_ChargeSearch::periodTotalsEqualTheReceipts()
{
    TestEnvironment env;
    // 400 receipts from seed 11 over five periods: the whole range, some starting or ending
    // mid-day, a single day, and one ending at 12:00:00 exactly.
    const QList<Charge> charges = fill(env, 400, 11);
    const QList<std::pair<QDateTime, QDateTime>> periods {
        { QDateTime(QDate(2008, 3, 10), QTime(0, 0)),
            QDateTime(QDate(2008, 3, 17), QTime(23, 59, 59)) },
        { QDateTime(QDate(2008, 3, 11), QTime(8, 30)),
            QDateTime(QDate(2008, 3, 14), QTime(17, 15, 59)) },
        { QDateTime(QDate(2008, 3, 12), QTime(6, 0)),
            QDateTime(QDate(2008, 3, 12), QTime(18, 0, 59)) },
        { QDateTime(QDate(2008, 3, 13), QTime(0, 0)), QDateTime(QDate(2008, 3, 13), QTime(12, 0)) },
        { QDateTime(QDate(2008, 3, 14), QTime(12, 0)),
            QDateTime(QDate(2008, 3, 16), QTime(23, 59, 59)) },
    };
    for (const auto& [from, to] : periods) {
        qint64 receipts = 0;
        qint64 total = 0;
        QMap<QString, qint64> perDay;
        for (const Charge& c : charges) {
            const QString fromText = from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const QString toText = to.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // The scan compares to the second, so the period ending 12:00 takes in nothing from
            // 12:00:01 on, and PeriodTotals must agree.
            if (c.moment >= fromText && c.moment <= toText) {
                ++receipts;
                total += c.total;
                perDay[c.moment.left(10)] += c.total;
            }
        }
        PeriodTotals period(env.db, from, to);
        PeriodTotals::Sums sums;
        QVERIFY(!period.sums(sums).failed());
        QCOMPARE(sums.receipts, receipts);
        QCOMPARE(sums.total.units(), total);
        // countStatement's SQL, run on its own with its values, has to give the same number of
        // receipts.
        const auto [sql, values] = PeriodTotals::countStatement(from, to);
        QCOMPARE(env.value(sql, values).toLongLong(), receipts);
        QList<PeriodTotals::Day> days;
        QVERIFY(!period.days(days).failed());
        // Days must match the days the scan found with receipts, each with the same total.
        QCOMPARE(days.size(), perDay.size());
        for (const PeriodTotals::Day& d : days)
            QCOMPARE(d.total.units(), perDay.value(d.day.toString(Qt::ISODate)));
        // In date order, the period's partial first and last days in their places.
        for (qsizetype i = 1; i < days.size(); ++i)
            QVERIFY(days.at(i - 1).day < days.at(i).day);
    }
}

void tst_ChargeSearch::summaryPeriods_data()
{
    QTest::addColumn<QDate>("today");
    // Cast to SummaryPeriod::Option; the rows use 0 for custom, 1 for month, 2 for quarter and 3
    // for year.
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("period");
    QTest::newRow("quarter in May")
        << QDate(2008, 5, 15) << 2 << "2008-04-01 00:00 2008-06-30 23:59";
    QTest::newRow("month in May") << QDate(2008, 5, 15) << 1 << "2008-05-01 00:00 2008-05-31 23:59";
    QTest::newRow("year") << QDate(2008, 5, 15) << 3 << "2008-01-01 00:00 2008-12-31 23:59";
    QTest::newRow("February of a leap year")
        << QDate(2008, 2, 10) << 1 << "2008-02-01 00:00 2008-02-29 23:59";
    QTest::newRow("February") << QDate(2009, 2, 10) << 1 << "2009-02-01 00:00 2009-02-28 23:59";
    QTest::newRow("first quarter")
        << QDate(2008, 3, 31) << 2 << "2008-01-01 00:00 2008-03-31 23:59";
    QTest::newRow("third quarter") << QDate(2008, 7, 1) << 2 << "2008-07-01 00:00 2008-09-30 23:59";
    QTest::newRow("last quarter") << QDate(2008, 11, 3) << 2 << "2008-10-01 00:00 2008-12-31 23:59";
    // Custom gives no period, so the expected text is empty.
    QTest::newRow("custom") << QDate(2008, 11, 3) << 0 << "";
}

void tst_ChargeSearch::summaryPeriods()
{
    QFETCH(QDate, today);
    QFETCH(int, option);
    QFETCH(QString, period);
    const auto p = SummaryPeriod::of(SummaryPeriod::Option(option), today);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    // With no period the empty string is compared; ends show as 23:59 because the format stops at
    // minutes.
    QCOMPARE(p ? p->start.toString(format) + u' ' + p->end.toString(format) : QString(), period);
}

QTEST_GUILESS_MAIN(tst_ChargeSearch)
#include "tst_ChargeSearch.moc"
