/*
 * Exercises ChargeTable, ChargeNavigator and writeNewCharge directly against the jimian table of a
 * TestEnvironment database. Records are written with insert and read back with byRowId. Counts,
 * zero-based positions and search results (rowids) are compared with plain SQL over the same rows.
 * Positions are checked both with the per-block count table and its triggers and without them.
 * Name searches are checked against an in-memory regular-expression scan, so any pattern, even one
 * that starts with a wildcard, must find the first match in row order. Navigation checks the 共/第
 * caption after moves, inserts and deletes.
 */
#include "ChargeNavigator.h"
#include "ChargeTable.h"
#include "ReceiptCounter.h"
#include "ReceiptWriter.h"
#include "SettingKeys.h"
#include "TestEnvironment.h"

#include <QRegularExpression>
#include <QTest>

class tst_ChargeTable : public QObject {
    Q_OBJECT

private slots:
    void recordRoundTrip();
    void positionsStayRightAcrossBlocksAndDeletes();
    void positionsWithoutTheBlockTable();
    void navigatorKeepsCountAndPlace();
    void takenNumbersAreSteppedOver();
    void findByNumberAndName();
    void firstMatchFarIntoTheTable();
    void leadingWildcards_data();
    void leadingWildcards();
};

namespace {

ChargeRecord charge(qint64 number, const QString& name, const char* vaccine = "35.5")
{
    ChargeRecord record;
    record.number = number;
    record.name = name;
    record.amounts[0] = Money::leading(QString::fromLatin1(vaccine));
    record.total = record.amounts[0];
    return record;
}

} // namespace

void tst_ChargeTable::recordRoundTrip()
{
    TestEnvironment env;
    ChargeTable table(env.db);
    ChargeRecord record;
    record.number = 803151;
    // An apostrophe and mixed scripts must survive the round trip unchanged.
    record.name = QStringLiteral("O'Brien 张");
    record.father = QStringLiteral("父");
    // A null mother reads back as an empty string.
    record.mother = QString();
    record.sex = QStringLiteral("女");
    record.birthDate = QDate(2007, 2, 28);
    record.chargedAt = QDateTime(QDate(2008, 3, 15), QTime(10, 1, 2));
    record.amounts[0] = Money::leading(u"35.5");
    // 0.0001 is one ten-thousandth, the finest step the stored form keeps; the total adds it to
    // 35.5.
    record.amounts[14] = Money::leading(u"0.0001");
    record.total = Money::leading(u"35.5001");
    QVERIFY(!table.insert(record).failed());
    QVERIFY(record.rowId > 0);
    const auto read = table.byRowId(record.rowId).value();
    QVERIFY(read);
    QCOMPARE(read->number, 803151);
    QCOMPARE(read->name, record.name);
    QVERIFY(read->mother.isEmpty());
    QCOMPARE(read->birthDate, record.birthDate);
    QCOMPARE(read->chargedAt, record.chargedAt);
    QCOMPARE(read->amounts[0], record.amounts[0]);
    // An amount never set must read back as no value, not as zero.
    QVERIFY(!read->amounts[1].has_value()); // an empty box stays empty
    QCOMPARE(read->amounts[14], record.amounts[14]);
    QCOMPARE(read->total, record.total);
    // Stored as exact ten-thousandths, and dates as text that sorts as dates.
    QCOMPARE(env.value(QStringLiteral("SELECT 疫苗款 FROM jimian")).toLongLong(), 355000);
    // Date and time are stored as year-month-day then hours:minutes:seconds text.
    QCOMPARE(env.value(QStringLiteral("SELECT 收费日期 FROM jimian")).toString(),
        QStringLiteral("2008-03-15 10:01:02"));
}

void tst_ChargeTable::positionsStayRightAcrossBlocksAndDeletes()
{
    TestEnvironment env;
    ChargeTable table(env.db);
    {
        // A single transaction holds all 3000 inserts.
        Database::Transaction transaction(env.db);
        for (int i = 0; i < 3000; ++i) {
            ChargeRecord record = charge(1000 + i, QStringLiteral("儿童%1").arg(i));
            QVERIFY(!table.insert(record).failed());
        }
        QVERIFY(!transaction.commit().failed());
    }
    // Deletes every seventh rowid and the run 1020 to 1030, leaving both scattered and contiguous
    // gaps.
    env.sql(
        QStringLiteral("DELETE FROM jimian WHERE rowid % 7 = 0 OR rowid BETWEEN 1020 AND 1030"));
    QCOMPARE(table.count().value(), env.value(QStringLiteral("SELECT count(*) FROM jimian")).toLongLong());
    // The rowids probe both ends of the table, the edges of the deleted run and points inside it;
    // deleted ones are skipped.
    for (qint64 rowId : { 1, 2, 1019, 1031, 1024, 1025, 2048, 2999, 3000 }) {
        if (!table.byRowId(rowId).value())
            continue;
        // positionOf is zero-based: it must equal the count of rows with a smaller rowid, e.g. 0
        // for rowid 1.
        QCOMPARE(table.positionOf(rowId).value(),
            env.value(QStringLiteral("SELECT count(*) FROM jimian WHERE rowid < ?"), { rowId })
                .toLongLong());
    }
}

void tst_ChargeTable::positionsWithoutTheBlockTable()
{
    // Only the embedded file is checked here; on a server the test is skipped.
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own behaviour");
    TestEnvironment env;
    // A file made elsewhere, without the table of receipts per block and its triggers.
    env.sql(QStringLiteral("DROP TRIGGER jimian_blocks_insert"));
    env.sql(QStringLiteral("DROP TRIGGER jimian_blocks_delete"));
    env.sql(QStringLiteral("DROP TABLE jimian_blocks"));
    ChargeTable table(env.db);
    for (int i = 0; i < 5; ++i) {
        ChargeRecord record = charge(1 + i, QStringLiteral("名%1").arg(i));
        QVERIFY(!table.insert(record).failed());
    }
    // Without the block table, count and positionOf still answer: five rows, and rowid 4 has three
    // rows before it.
    QCOMPARE(table.count().value(), 5);
    QCOMPARE(table.positionOf(4).value(), 3);
}

void tst_ChargeTable::navigatorKeepsCountAndPlace()
{
    TestEnvironment env;
    ChargeTable table(env.db);
    ChargeNavigator navigator(table);
    QVERIFY(!navigator.open().failed());
    // The caption reads 共:count ；第place with a one-based place; an empty table shows 0 for both.
    QCOMPARE(navigator.caption(), QStringLiteral("共:0 ；第0"));
    for (int i = 0; i < 4; ++i) {
        ChargeRecord record = charge(10 + i, QStringLiteral("名%1").arg(i));
        QVERIFY(!table.insert(record).failed());
        // inserted() makes the new record current and counts it, so after four inserts the place
        // is 第4.
        navigator.inserted(record);
    }
    QCOMPARE(navigator.caption(), QStringLiteral("共:4 ；第4"));
    QVERIFY(!navigator.moveFirst().failed());
    QCOMPARE(navigator.current()->number, 10);
    // Moves stop at either end without failing.
    QVERIFY(!navigator.movePrevious().failed()); // already first: stays
    QCOMPARE(navigator.caption(), QStringLiteral("共:4 ；第1"));
    QVERIFY(!navigator.moveNext().failed());
    QCOMPARE(navigator.caption(), QStringLiteral("共:4 ；第2"));
    // The next one takes its place.
    QVERIFY(!navigator.removeCurrent(QStringLiteral("admin"), env.clock.now()).failed());
    // Removing number 11 at place 2 makes 12 current at the same place.
    QCOMPARE(navigator.current()->number, 12);
    QCOMPARE(navigator.caption(), QStringLiteral("共:3 ；第2"));
    QVERIFY(!navigator.moveLast().failed());
    QVERIFY(!navigator.moveNext().failed()); // already last: stays
    QCOMPARE(navigator.current()->number, 13);
    // The last one: back to the first.
    QVERIFY(!navigator.removeCurrent(QStringLiteral("admin"), env.clock.now()).failed());
    QCOMPARE(navigator.current()->number, 10);
    QCOMPARE(navigator.caption(), QStringLiteral("共:2 ；第1"));

    // A freshly opened navigator starts at the last row: of 10 and 12 it shows 12 at place 2.
    ChargeNavigator reopened(table);
    QVERIFY(!reopened.open().failed());
    QCOMPARE(reopened.current()->number, 12);
    QCOMPARE(reopened.caption(), QStringLiteral("共:2 ；第2"));
}

void tst_ChargeTable::takenNumbersAreSteppedOver()
{
    // The program was killed: the counter restarts at 0 although 0803150..0803152 exist.
    TestEnvironment env;
    ChargeTable table(env.db);
    for (int i = 0; i < 3; ++i) {
        // Numbers are built from text, so 0803150 to 0803152 become 803150 to 803152 without the
        // leading zero.
        ChargeRecord record
            = charge(QStringLiteral("080315%1").arg(i).toLongLong(), QStringLiteral("早"));
        QVERIFY(!table.insert(record).failed());
    }
    // The counter reads only the settings, so the existing rows leave it at 0.
    ReceiptCounter counter(env.settings, env.clock);
    counter.load();
    QCOMPARE(counter.value(), 0);
    ChargeRecord record = charge(counter.number(), QStringLiteral("晚"));
    QStringList shown;
    // writeNewCharge steps over each taken number: every clash advances the counter and hands the
    // next number to the callback as seven-digit text, three clashes taking the counter from 0 to
    // 3.
    QVERIFY(
        !writeNewCharge(table, counter, record, [&](const QString& n) { shown << n; }).failed());
    QCOMPARE(shown, (QStringList { "0803151", "0803152", "0803153" }));
    QCOMPARE(record.number, 803153);
    // The stored danHao follows the counter to 3, and the fourth row is the new receipt.
    QCOMPARE(SettingKeys::danHao.read(env.settings), QStringLiteral("3"));
    QCOMPARE(table.count().value(), 4);
}

void tst_ChargeTable::findByNumberAndName()
{
    TestEnvironment env;
    ChargeTable table(env.db);
    // Rows get rowids 1 to 6 in this order, so 李四 is 1 and 100% is 6.
    const QStringList names { "李四", "张三", "张小明", "O'Neil", "Tom", "100%" };
    for (int i = 0; i < names.size(); ++i) {
        ChargeRecord record = charge(803150 + i, names.at(i));
        QVERIFY(!table.insert(record).failed());
    }
    // findNumber and findName return the rowid of the first match, or an empty value when nothing
    // matches.
    QCOMPARE(table.findNumber(803151).value(), 2);
    QVERIFY(!table.findNumber(999).value());
    // Patterns match the whole name: * stands for any run and ? for one character, so a bare 张 or
    // 100 matches nothing.
    QCOMPARE(table.findName(QStringLiteral("张*")).value(), 2);
    QCOMPARE(table.findName(QStringLiteral("张?明")).value(), 3);
    QCOMPARE(table.findName(QStringLiteral("O'Neil")).value(), 4);
    QCOMPARE(table.findName(QStringLiteral("tom")).value(), 5); // letters without regard to case
    // % and the apostrophe are plain characters, not wildcards.
    QCOMPARE(table.findName(QStringLiteral("100%")).value(), 6);
    QVERIFY(!table.findName(QStringLiteral("100")).value());
    QVERIFY(!table.findName(QStringLiteral("张")).value());
    QVERIFY(!table.findName(QStringLiteral("王*")).value());
    QCOMPARE(table.findName(QStringLiteral("*明")).value(), 3);
    QCOMPARE(table.findName(QStringLiteral("?三")).value(), 2);
    QVERIFY(!table.findName(QStringLiteral("*无此人")).value());

    // Common names: the first in row order, also when the index holds thousands of them
    // and the rows that come first sort last by name.
    env.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 1500) INSERT INTO jimian (单号, 姓名) "
                           "SELECT 900000 + i, '王' || (2000 - i) FROM n"));
    const qint64 firstWang
        = env.value(QStringLiteral("SELECT min(rowid) FROM jimian WHERE 单号 > 900000"))
              .toLongLong();
    QCOMPARE(table.findName(QStringLiteral("王*")).value(), firstWang);
    // 王5* first matches 王599 at i = 1401, i.e. firstWang + 1400.
    QCOMPARE(table.findName(QStringLiteral("王5*")).value(), firstWang + 1400); // 王599 … 王500
    // *8 first matches 王1998 at i = 2; none of the six earlier names ends in 8.
    QCOMPARE(table.findName(QStringLiteral("*8")).value(), firstWang + 1); // 王1998
}

void tst_ChargeTable::firstMatchFarIntoTheTable()
{
    // 6000 receipts: 甲… up to row 4999 but for one 赵一 at row 3000, then 王… and 李… by
    // turns. The first match is found whether it is rare (the name index says where) or
    // common but far from the start (the scan goes on in longer stretches).
    TestEnvironment env;
    // The inserts go through env.sql inside one transaction on the same connection.
    Database::Transaction transaction(env.db);
    for (int row = 1; row <= 6000; ++row) {
        // Rows below 5000 get 甲 names except row 3000 (赵一); from 5000 on, even rows are 王 and odd
        // rows 李.
        const QString name = row == 3000 ? QStringLiteral("赵一")
            : row < 5000                 ? QStringLiteral("甲%1").arg(row)
            : row % 2                    ? QStringLiteral("李%1").arg(row)
                                         : QStringLiteral("王%1").arg(row);
        env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (?, ?)"), { row, name });
    }
    QVERIFY(!transaction.commit().failed());
    ChargeTable table(env.db);
    const qint64 first = env.value(QStringLiteral("SELECT min(rowid) FROM jimian")).toLongLong();
    // Maps a one-based row to its rowid, relying on rowids following insert order without gaps.
    const auto rowOf = [&](int row) { return std::optional<qint64>(first + row - 1); };
    QCOMPARE(table.findName(QStringLiteral("赵*")).value(), rowOf(3000));
    QCOMPARE(table.findName(QStringLiteral("李*")).value(), rowOf(5001));
    // 王?0* first fits 王5000: one character after 王, then 0, then anything.
    QCOMPARE(table.findName(QStringLiteral("王?0*")).value(), rowOf(5000));
    QCOMPARE(table.findName(QStringLiteral("*一")).value(), rowOf(3000));
    // No 钱 name exists, so the result is an empty optional rather than a failure.
    QCOMPARE(table.findName(QStringLiteral("钱*")).value(), std::optional<qint64>());
}

void tst_ChargeTable::leadingWildcards_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("rare character far in") << "*一";
    QTest::newRow("question mark first") << "?一";
    QTest::newRow("absent name") << "*无此人";
    QTest::newRow("beyond the characters taken apart") << "*钱孙";
    QTest::newRow("letters without case") << "*tom*";
    QTest::newRow("percent as itself") << "*%张";
    QTest::newRow("common and rare characters") << "*甲5999";
    QTest::newRow("rare surname, common characters after it") << "*孙甲9";
    QTest::newRow("common character") << "*9";
    QTest::newRow("character in the middle") << "*小";
    QTest::newRow("character not at that place") << "?钱*";
    QTest::newRow("nothing follows") << "*孙?";
    QTest::newRow("only a star") << "*";
    QTest::newRow("only question marks") << "??";
    QTest::newRow("stars and question marks") << "*?*";
    // Ten ? need a name of exactly ten characters; the longest names here have 5, apart from one
    // of 300, so no row matches.
    QTest::newRow("no name that long") << "??????????";
}

void tst_ChargeTable::leadingWildcards()
{
    // 6000 receipts 甲1 … 甲6000, some of them renamed. A pattern that begins with a
    // wildcard finds the first match in row order, as a check of every row would.
    QFETCH(QString, typed);
    TestEnvironment env;
    env.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 6000) INSERT INTO jimian (单号, 姓名) "
                           "SELECT i, '甲' || i FROM n"));
    QStringList names;
    for (int i = 1; i <= 6000; ++i)
        names << QStringLiteral("甲%1").arg(i);
    // 298 丙 followed by 钱孙, 300 characters in all, so its match lies far inside the name.
    const QString longName = QStringLiteral("丙").repeated(298) + QStringLiteral("钱孙");
    const std::pair<int, QString> renamed[]
        = { { 2000, QStringLiteral("孙甲9") }, { 3000, QStringLiteral("赵一") }, { 4000, longName },
              { 5000, QStringLiteral("Tom小") }, { 5500, QStringLiteral("100%张") } };
    for (const auto& [number, name] : renamed) {
        // Renames by 单号, which equals the index in names plus one.
        env.sql(QStringLiteral("UPDATE jimian SET 姓名 = ? WHERE 单号 = ?"), { name, number });
        names[number - 1] = name;
    }
    QString expression;
    // Translates the pattern character by character into an anchored, case-insensitive regular
    // expression: * becomes .*, ? becomes ., anything else is escaped.
    for (const QChar c : typed)
        expression += c == u'*' ? QStringLiteral(".*")
            : c == u'?'         ? QStringLiteral(".")
                                : QRegularExpression::escape(c);
    const QRegularExpression whole(QRegularExpression::anchoredPattern(expression),
        QRegularExpression::CaseInsensitiveOption);
    std::optional<qint64> expected;
    // Scans names in 单号 order and stops at the first match; that row's rowid is what findName must
    // return.
    for (int i = 0; i < names.size() && !expected; ++i) {
        if (whole.match(names.at(i)).hasMatch())
            expected = env.value(QStringLiteral("SELECT rowid FROM jimian WHERE 单号 = ?"), { i + 1 })
                           .toLongLong();
    }
    const Result<std::optional<qint64>> found = ChargeTable(env.db).findName(typed);
    // On failure the table's error text is printed with the check.
    QVERIFY2(!found.failed(), qPrintable(found.error().text));
    QCOMPARE(*found, expected);
}

QTEST_GUILESS_MAIN(tst_ChargeTable)
#include "tst_ChargeTable.moc"
