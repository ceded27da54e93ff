#include "ListPager.h"
#include "PageWalker.h"
#include "TestEnvironment.h"

#include <QTest>

// Paging through lists by the keys of the rows shown: the page buttons' rules, and pages
// that always join up to the whole list, whatever the order.
class tst_ListPaging : public QObject {
    Q_OBJECT

private slots:
    void theWalkOf250Rows();
    void pagesJoinUpToTheWholeList_data();
    void pagesJoinUpToTheWholeList();
    void aPageSizeWithAFraction();
    void theFirstPageFromRowsReadAlready_data();
    void theFirstPageFromRowsReadAlready();
    void rowsWrittenLaterStayOut();
    void conditionsAreBoundValues();
    void countedOnlyWhenAsked();
    void fixedByItsFirstRows();
    void openedCountedAndReadInOneGo_data();
    void openedCountedAndReadInOneGo();
    void rowsBeyondTheLimit_data();
    void rowsBeyondTheLimit();
    void theLastPageEndsWhereTheRowsEnd_data();
    void theLastPageEndsWhereTheRowsEnd();
};

namespace {

ListSource numbersOf(const QList<ListSource::OrderKey>& order = {})
{
    ListSource source;
    source.table = QStringLiteral("jimian");
    source.columns = { { QStringLiteral("单号"), QStringLiteral("单号"), ListValueKind::Integer },
        { QStringLiteral("姓名"), QStringLiteral("姓名"), ListValueKind::Text } };
    source.order = order;
    return source;
}

// The numbers above `number`, in row order.
ListSource numbersAbove(qint64 number)
{
    ListSource source = numbersOf();
    source.condition = QStringLiteral("单号 > ?");
    source.values = { number };
    return source;
}

void addCharges(TestEnvironment& env, int count)
{
    env.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < ?) INSERT INTO jimian (单号, 姓名, 收费日期) "
                           "SELECT i, '名' || i, '2008-03-15 10:00:00' FROM n"),
        { count });
}

QList<qint64> numbers(const QList<ListRow>& rows)
{
    QList<qint64> found;
    for (const ListRow& row : rows)
        found << row.cells.at(0).toLongLong();
    return found;
}

struct Page {
    qint64 first;
    qint64 last;
    bool next;
    bool previous;
};

void expectPage(const PageWalker& walker, Page page)
{
    const QList<qint64> shown = numbers(walker.page());
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.first(), page.first);
    QCOMPARE(shown.last(), page.last);
    QCOMPARE(shown.size(), page.last - page.first + 1);
    QCOMPARE(walker.nextEnabled(), page.next);
    QCOMPARE(walker.previousEnabled(), page.previous);
}

} // namespace

void tst_ListPaging::theWalkOf250Rows()
{
    TestEnvironment env;
    addCharges(env, 250);
    ListPager pager(env.db, numbersOf());
    QVERIFY(!pager.open().failed());
    QCOMPARE(pager.count(), 250);
    PageWalker walker;
    walker.setPager(&pager);

    QVERIFY(!walker.fillFromStart().failed());
    expectPage(walker, { 1, 100, true, false });
    QVERIFY(!walker.next().failed());
    expectPage(walker, { 101, 200, true, true });
    QVERIFY(!walker.next().failed());
    expectPage(walker, { 201, 250, false, true });
    QVERIFY(!walker.previous().failed());
    expectPage(walker, { 101, 200, true, true });
    QVERIFY(!walker.previous().failed());
    expectPage(walker, { 1, 100, true, true });
    QVERIFY(!walker.previous().failed()); // only turns 上一页 off
    expectPage(walker, { 1, 100, true, false });
}

void tst_ListPaging::pagesJoinUpToTheWholeList_data()
{
    QTest::addColumn<bool>("descending");
    QTest::addColumn<int>("pageRows");
    QTest::newRow("newest first, 7 a page") << true << 7;
    QTest::newRow("oldest first, 7 a page") << false << 7;
    QTest::newRow("newest first, one page") << true << 100;
}

void tst_ListPaging::pagesJoinUpToTheWholeList()
{
    QFETCH(bool, descending);
    QFETCH(int, pageRows);
    TestEnvironment env;
    // Equal dates, dates out of row order, and charges without a date.
    const char* const moments[] = { "2008-03-15 10:00:00", "2008-03-14 09:00:00",
        "2008-03-15 10:00:00", nullptr, "2008-03-16 08:00:00", nullptr, "2008-03-15 10:00:00" };
    for (int i = 0; i < 30; ++i) {
        const char* moment = moments[i % 7];
        env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 收费日期) VALUES (?, ?, ?)"),
            { i + 1, QStringLiteral("名%1").arg(i + 1),
                moment ? QVariant(QString::fromLatin1(moment)) : QVariant() });
    }
    // Charges without a date come first, newest first or not, on either engine.
    const QString order = descending ? QStringLiteral("收费日期 DESC NULLS LAST, rowid DESC")
                                     : QStringLiteral("收费日期 NULLS FIRST, rowid");
    QList<qint64> expected;
    Query all = env.db.query(QStringLiteral("SELECT 单号 FROM jimian ORDER BY ") + order);
    while (all.next())
        expected << all.int64(0);

    ListPager pager(env.db, numbersOf({ { QStringLiteral("收费日期"), descending } }));
    QVERIFY(!pager.open().failed());
    PageWalker walker;
    walker.setPager(&pager);
    walker.setPageRows(pageRows);
    QVERIFY(!walker.fillFromStart().failed());
    QList<qint64> forward = numbers(walker.page());
    QList<QList<qint64>> pages { numbers(walker.page()) };
    while (walker.nextEnabled()) {
        QVERIFY(!walker.next().failed());
        forward += numbers(walker.page());
        pages << numbers(walker.page());
    }
    QCOMPARE(forward, expected);
    // And back again, page by page, over the same pages.
    for (int page = int(pages.size()) - 2; page >= 0; --page) {
        QVERIFY(!walker.previous().failed());
        QCOMPARE(numbers(walker.page()), pages.at(page));
    }
}

void tst_ListPaging::theFirstPageFromRowsReadAlready_data()
{
    QTest::addColumn<int>("receipts");
    QTest::addColumn<int>("handed");
    QTest::addColumn<int>("pageRows");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("next");
    QTest::newRow("as many as the page") << 250 << 100 << 100 << true << true;
    QTest::newRow("more than the page") << 250 << 150 << 100 << true << true;
    QTest::newRow("fewer than the page: read") << 250 << 100 << 120 << false << true;
    QTest::newRow("the whole list") << 30 << 30 << 100 << true << false;
}

void tst_ListPaging::theFirstPageFromRowsReadAlready()
{
    // A search hands the viewer the rows it looked at; the first page takes them when they
    // fill it, and the walk goes on from them as from a page it read.
    QFETCH(int, receipts);
    QFETCH(int, handed);
    QFETCH(int, pageRows);
    QFETCH(bool, taken);
    QFETCH(bool, next);
    TestEnvironment env;
    addCharges(env, receipts);
    ListPager pager(env.db, numbersOf());
    QVERIFY(!pager.open().failed());
    StartRows start;
    QVERIFY(!pager.first(handed, start.rows, &start.more).failed());
    for (ListRow& row : start.rows)
        row.cells[1] = QStringLiteral("handed");
    PageWalker walker;
    walker.setPager(&pager);
    walker.setPageRows(pageRows);
    QVERIFY(!walker.fillFromStart(start).failed());
    const int shown = qMin(pageRows, receipts);
    expectPage(walker, { 1, shown, next, false });
    QCOMPARE(walker.page().first().cells.at(1).toString() == QStringLiteral("handed"), taken);
    if (next) {
        QVERIFY(!walker.next().failed());
        expectPage(walker, { shown + 1, qMin(2 * shown, receipts), 2 * shown < receipts, true });
    }
}

void tst_ListPaging::aPageSizeWithAFraction()
{
    TestEnvironment env;
    addCharges(env, 10);
    ListPager pager(env.db, numbersOf());
    QVERIFY(!pager.open().failed());
    PageWalker walker;
    walker.setPager(&pager);
    walker.setPageRows(2.5); // a page holds 2: halves round to the even number
    QVERIFY(!walker.fillFromStart().failed());
    QCOMPARE(numbers(walker.page()), (QList<qint64> { 1, 2 }));
    QVERIFY(!walker.next().failed());
    QCOMPARE(numbers(walker.page()), (QList<qint64> { 3, 4 }));
    QVERIFY(walker.previousEnabled());
    walker.setPageRows(3.5); // and 3.5 holds 4
    QVERIFY(!walker.fillFromStart().failed());
    QCOMPARE(numbers(walker.page()), (QList<qint64> { 1, 2, 3, 4 }));
}

void tst_ListPaging::rowsWrittenLaterStayOut()
{
    TestEnvironment env;
    addCharges(env, 5);
    ListPager pager(env.db, numbersOf({ { QStringLiteral("收费日期"), true } }));
    QVERIFY(!pager.open().failed());
    // Another desk saves a charge after the list was opened, dated later than all.
    env.sql(QStringLiteral(
        "INSERT INTO jimian (单号, 姓名, 收费日期) VALUES (99, '新', '2009-01-01 08:00:00')"));
    QList<ListRow> rows;
    QVERIFY(!pager.first(10, rows).failed());
    QCOMPARE(rows.size(), 5);
    QVERIFY(!numbers(rows).contains(99));
    QCOMPARE(pager.count(), 5);
    ListPager later(env.db, numbersOf({ { QStringLiteral("收费日期"), true } }));
    QVERIFY(!later.open().failed());
    QCOMPARE(later.count(), 6); // the next opening shows it
}

void tst_ListPaging::conditionsAreBoundValues()
{
    TestEnvironment env;
    addCharges(env, 20);
    env.sql(
        QStringLiteral("UPDATE jimian SET 姓名 = ? WHERE 单号 = 7"), { QStringLiteral("O'Brien") });
    ListSource source = numbersOf();
    source.condition = QStringLiteral("姓名 = ? OR 单号 > ?");
    source.values = { QStringLiteral("O'Brien"), 18 };
    ListPager pager(env.db, source);
    QVERIFY(!pager.open().failed());
    QCOMPARE(pager.count(), 3);
    QList<ListRow> rows;
    QVERIFY(!pager.first(10, rows).failed());
    QCOMPARE(numbers(rows), (QList<qint64> { 7, 19, 20 }));
}

void tst_ListPaging::countedOnlyWhenAsked()
{
    TestEnvironment env;
    addCharges(env, 20);
    ListSource source = numbersAbove(15);
    ListPager pager(env.db, source);
    QVERIFY(!pager.open(ListPager::Counting::Later).failed());
    QVERIFY(!pager.isCounted());
    // Rows written after the opening stay out of the count too.
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (99, '新')"));
    QVERIFY(!pager.countRows().failed());
    QVERIFY(pager.isCounted());
    QCOMPARE(pager.count(), 5);

    // A count the list brings along is taken as it is.
    source.knownCount = 5;
    ListPager known(env.db, source);
    QVERIFY(!known.open(ListPager::Counting::Later).failed());
    QVERIFY(known.isCounted());
    QCOMPARE(known.count(), 5);

    // A list known to be empty is not read at all: a condition that cannot run is never run.
    ListSource empty = numbersAbove(15);
    empty.condition = QStringLiteral("no_such_column = ?");
    empty.knownEmpty = true;
    ListPager none(env.db, empty);
    QList<ListRow> rows { ListRow {} };
    bool more = true;
    QVERIFY(!none.openWithFirst(10, rows, &more).failed());
    QVERIFY(rows.isEmpty());
    QVERIFY(!more);
    QVERIFY(none.isCounted());
    QCOMPARE(none.count(), 0);
}

void tst_ListPaging::fixedByItsFirstRows()
{
    // Opened with its first rows in one statement, a list is the one those rows were read
    // from: rows written afterwards stay out of its count and its later pages.
    TestEnvironment env;
    addCharges(env, 20);
    ListPager pager(env.db, numbersAbove(15));
    QList<ListRow> rows;
    bool more = false;
    QVERIFY(!pager.openWithFirst(2, rows, &more).failed());
    QCOMPARE(numbers(rows), (QList<qint64> { 16, 17 }));
    QVERIFY(more);
    QVERIFY(!pager.isCounted());
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (99, '新')"));
    QVERIFY(!pager.countRows().failed());
    QCOMPARE(pager.count(), 5);
    QList<ListRow> rest;
    QVERIFY(!pager.after(rows.last(), 10, rest).failed());
    QCOMPARE(numbers(rest), (QList<qint64> { 18, 19, 20 }));

    // A list without rows then stays without them, in row order and in an order that
    // leaves room for rows without its first key.
    ListPager none(env.db, numbersAbove(100));
    ListSource byDate = numbersAbove(100);
    byDate.order = { { QStringLiteral("收费日期"), true } };
    ListPager noneByDate(env.db, byDate);
    for (ListPager* empty : { &none, &noneByDate }) {
        more = true;
        QVERIFY(!empty->openWithFirst(2, rows, &more).failed());
        QVERIFY(rows.isEmpty());
        QVERIFY(!more);
    }
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (101, '新')"));
    for (ListPager* empty : { &none, &noneByDate }) {
        QVERIFY(!empty->first(2, rows).failed());
        QVERIFY(rows.isEmpty());
        QCOMPARE(empty->count(), 0);
    }
}

void tst_ListPaging::openedCountedAndReadInOneGo_data()
{
    // Ten numbers by charge date; the numbers above `undatedAbove` have no date and come
    // after the dated ones in a descending order, before them in an ascending one (among
    // themselves in row order, the same way). A list from a number above 1 has a condition
    // and a count of its own, each with its own value.
    QTest::addColumn<int>("undatedAbove");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::addColumn<bool>("more");
    QTest::newRow("all dated, a full page")
        << 10 << true << 1 << 4 << QList<qint64> { 10, 9, 8, 7 } << true;
    QTest::newRow("undated after a full page")
        << 7 << true << 1 << 4 << QList<qint64> { 7, 6, 5, 4 } << true;
    QTest::newRow("undated ending the page")
        << 7 << true << 1 << 9 << QList<qint64> { 7, 6, 5, 4, 3, 2, 1, 10, 9 } << true;
    QTest::newRow("the whole list")
        << 7 << true << 1 << 20 << QList<qint64> { 7, 6, 5, 4, 3, 2, 1, 10, 9, 8 } << false;
    QTest::newRow("none dated") << 0 << true << 1 << 3 << QList<qint64> { 10, 9, 8 } << true;
    QTest::newRow("a condition and a count of its own")
        << 7 << true << 3 << 6 << QList<qint64> { 7, 6, 5, 4, 3, 10 } << true;
    QTest::newRow("ascending, all dated")
        << 10 << false << 1 << 4 << QList<qint64> { 1, 2, 3, 4 } << true;
    QTest::newRow("ascending, undated first")
        << 7 << false << 1 << 4 << QList<qint64> { 8, 9, 10, 1 } << true;
    QTest::newRow("ascending, none dated")
        << 0 << false << 1 << 3 << QList<qint64> { 1, 2, 3 } << true;
    QTest::newRow("ascending, a condition and a count of its own")
        << 7 << false << 3 << 4 << QList<qint64> { 8, 9, 10, 3 } << true;
}

void tst_ListPaging::openedCountedAndReadInOneGo()
{
    QFETCH(int, undatedAbove);
    QFETCH(bool, descending);
    QFETCH(int, from);
    QFETCH(int, limit);
    QFETCH(QList<qint64>, expected);
    QFETCH(bool, more);
    TestEnvironment env;
    addCharges(env, 10);
    env.sql(QStringLiteral("UPDATE jimian SET 收费日期 = '2008-03-15 10:00:' || (10 + 单号)"));
    env.sql(QStringLiteral("UPDATE jimian SET 收费日期 = NULL WHERE 单号 > ?"), { undatedAbove });
    ListSource source = numbersOf({ { QStringLiteral("收费日期"), descending } });
    if (from > 1) {
        source.condition = QStringLiteral("单号 >= ?");
        source.values = { from };
        source.countSql
            = QStringLiteral("SELECT count(*) FROM jimian WHERE rowid <= %1 AND 单号 > ?")
                  .arg(ListSource::lastRowMark());
        source.countValues = { from - 1 };
    }
    ListPager pager(env.db, source);
    QList<ListRow> rows;
    bool following = !more;
    QVERIFY(!pager.openWithFirst(limit, rows, &following, ListPager::Counting::Now).failed());
    QCOMPARE(numbers(rows), expected);
    QCOMPARE(following, more);
    QVERIFY(pager.isCounted());
    QCOMPARE(pager.count(), 11 - from);
    // The list stays the one read: later rows stay out of its pages.
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (11, '新')"));
    QList<ListRow> rest;
    QVERIFY(!pager.after(rows.last(), 20, rest).failed());
    QCOMPARE(rows.size() + rest.size(), 11 - from);
}

void tst_ListPaging::rowsBeyondTheLimit_data()
{
    QTest::addColumn<bool>("dated"); // ordered by charge date, with some rows undated
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("more");
    QTest::newRow("fewer than the rows") << false << 9 << true;
    QTest::newRow("exactly the rows") << false << 10 << false;
    QTest::newRow("more than the rows") << false << 11 << false;
    QTest::newRow("by date, fewer") << true << 9 << true;
    QTest::newRow("by date, exactly") << true << 10 << false;
}

void tst_ListPaging::rowsBeyondTheLimit()
{
    QFETCH(bool, dated);
    QFETCH(int, limit);
    QFETCH(bool, more);
    TestEnvironment env;
    addCharges(env, 10);
    env.sql(QStringLiteral("UPDATE jimian SET 收费日期 = NULL WHERE 单号 > 7"));
    ListPager pager(
        env.db, dated ? numbersOf({ { QStringLiteral("收费日期"), true } }) : numbersOf());
    QVERIFY(!pager.open(ListPager::Counting::Later).failed());
    QList<ListRow> all;
    QVERIFY(!pager.first(100, all).failed());
    QCOMPARE(all.size(), 10);

    QList<ListRow> rows;
    bool following = !more;
    QVERIFY(!pager.first(limit, rows, &following).failed());
    QCOMPARE(following, more);
    QCOMPARE(numbers(rows), numbers(all.mid(0, limit)));
    // After the first row, and before the last one (rows that precede them).
    following = !more;
    QVERIFY(!pager.after(all.first(), limit - 1, rows, &following).failed());
    QCOMPARE(following, more);
    QCOMPARE(numbers(rows), numbers(all.mid(1, limit - 1)));
    following = !more;
    QVERIFY(!pager.before(all.last(), limit - 1, rows, &following).failed());
    QCOMPARE(following, more);
    QCOMPARE(numbers(rows), numbers(all.mid(qMax(0, 9 - (limit - 1)), qMin(9, limit - 1))));
}

void tst_ListPaging::theLastPageEndsWhereTheRowsEnd_data()
{
    QTest::addColumn<qint64>("knownCount");
    QTest::newRow("counted") << qint64(-1);
    QTest::newRow("a count too small") << qint64(150);
    QTest::newRow("a count too large") << qint64(260);
}

void tst_ListPaging::theLastPageEndsWhereTheRowsEnd()
{
    // 200 rows, 100 a page: the second page is the last, whatever count the list brought.
    QFETCH(qint64, knownCount);
    TestEnvironment env;
    addCharges(env, 200);
    ListSource source = numbersOf();
    source.knownCount = knownCount;
    ListPager pager(env.db, source);
    QVERIFY(!pager.open().failed());
    PageWalker walker;
    walker.setPager(&pager);
    QVERIFY(!walker.fillFromStart().failed());
    expectPage(walker, { 1, 100, true, false });
    QVERIFY(!walker.next().failed());
    expectPage(walker, { 101, 200, false, true });
    QVERIFY(!walker.previous().failed());
    expectPage(walker, { 1, 100, true, true });
}

QTEST_GUILESS_MAIN(tst_ListPaging)
#include "tst_ListPaging.moc"
