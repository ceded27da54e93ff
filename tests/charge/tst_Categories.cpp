/*
 * Tests fee categories from three sides. CategoryGrid::place maps the fifteen enable flags to grid
 * cells, and labelTwips gives each cell its label position. FeeCategories::load reads display
 * names and switches from the Setup and Item tables and builds a column list from them. That list
 * is then spliced into a real SELECT on jimian to show it parses and returns the aliased columns.
 */
#include "CategoryGrid.h"
#include "FeeCategories.h"
#include "TestEnvironment.h"

#include <QTest>

using Cell = CategoryGrid::Cell;

class tst_Categories : public QObject {
    Q_OBJECT

private slots:
    void grid_data();
    void grid();
    void namesAndSwitchesFromTheDatabase();
    void columnListWorksInAQuery_data();
    void columnListWorksInAQuery();
};

void tst_Categories::grid_data()
{
    QTest::addColumn<QList<int>>("enabled");
    QTest::addColumn<QList<int>>("cells"); // row*10+column per enabled category, in order
    QTest::newRow("all fifteen") << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
        14 } << QList<int> { 0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42 };
    QTest::newRow("only other") << QList<int> { 5 } << QList<int> { 0 };
    QTest::newRow("immunisation fee off")
        << QList<int> { 0, 2, 3, 4, 5 } << QList<int> { 0, 1, 2, 10, 11 };
    QTest::newRow("delivered") << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }
                               << QList<int> { 0, 1, 2, 10, 11, 12, 20, 21, 22 };
    QTest::newRow("extra slot 9 alone after other") << QList<int> { 5, 14 } << QList<int> { 0, 1 };
}

void tst_Categories::grid()
{
    QFETCH(QList<int>, enabled);
    QFETCH(QList<int>, cells);
    // Only the slots named in "enabled" are set; the other flags stay false.
    std::array<bool, 15> flags {};
    for (int i : enabled)
        flags[size_t(i)] = true;
    const auto placed = CategoryGrid::place(flags);
    int k = 0;
    for (int i = 0; i < 15; ++i) {
        // Each slot must be placed exactly when it is enabled. Placed slots use up the expected
        // cells in slot order, so with slots 0, 2, 3, 4 and 5 on, slot 5 lands in cell 11, row 1
        // column 1.
        QCOMPARE(placed[size_t(i)].has_value(), flags[size_t(i)]);
        if (placed[size_t(i)]) {
            QCOMPARE(*placed[size_t(i)], (Cell { cells[k] / 10, cells[k] % 10 }));
            ++k;
        }
    }
    // The first column's labels stand at 720 twips, rows 435 twips apart from 2100.
    QCOMPARE(CategoryGrid::labelTwips(Cell { 0, 0 }), QPoint(720, 2150));
    // Cell {4,2} works out to x 6100 and y 2100 + 1740 + 50 = 3890. The 50 offset also gives row 0
    // its 2150.
    QCOMPARE(CategoryGrid::labelTwips(Cell { 4, 2 }), QPoint(6100, 2100 + 4 * 435 + 50));
}

void tst_Categories::namesAndSwitchesFromTheDatabase()
{
    TestEnvironment env;
    // Switching off 计免金 and Item2 disables slots 1 and 7, and Item9 is switched on. Deleting
    // Item9's name row makes slot 14 fall back to the text "Item9".
    env.sql(QStringLiteral("UPDATE Setup SET 计免金 = 0, Item9 = 1, Item2 = 0"));
    env.sql(QStringLiteral("DELETE FROM Item WHERE Item = 'Item9'"));
    // A slot named again in another case keeps the name written first, even where the
    // database keeps the first row after the second (a server moves a row it rewrites).
    env.sql(QStringLiteral("INSERT INTO Item (Item, 项目名称) VALUES ('item1', '另一个名字')"));
    // This self-assignment rewrites the Item1 row without changing its value, so its name must
    // still win over the lowercase row inserted above.
    env.sql(QStringLiteral("UPDATE Item SET 项目名称 = 项目名称 WHERE Item = 'Item1'"));
    const FeeCategories categories = FeeCategories::load(env.db).value();
    QCOMPARE(categories.at(0).displayName, QStringLiteral("疫苗款"));
    QVERIFY(categories.at(0).enabled);
    QVERIFY(!categories.at(1).enabled);
    QCOMPARE(categories.at(6).displayName, QStringLiteral("挂号费"));
    QVERIFY(!categories.at(7).enabled);
    QCOMPARE(categories.at(14).displayName, QStringLiteral("Item9"));
    QVERIFY(categories.at(14).enabled);
    // Plain columns stand bare, while Item slots are aliased to their double-quoted display name.
    // Every entry, the last included, is followed by a comma, and disabled slots are left out.
    QCOMPARE(categories.columnList(),
        QStringLiteral("疫苗款,妇幼金,接种证,出生证明,其它,Item1 AS \"挂号费\",Item3 AS \"体检费\","
                       "Item9 AS \"Item9\","));

    // With no Setup row every slot counts as off, so the list is empty.
    env.sql(QStringLiteral("DELETE FROM Setup")); // no switches at all: everything is off
    QCOMPARE(FeeCategories::load(env.db).value().columnList(), QString());
}

void tst_Categories::columnListWorksInAQuery_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::newRow("plain") << "化验费";
    QTest::newRow("space and punctuation") << "体检 费(儿童)";
    QTest::newRow("quotes") << "a\"b'c";
    QTest::newRow("looks like SQL") << "x FROM jimian; DROP TABLE jimian; --";
}

void tst_Categories::columnListWorksInAQuery()
{
    QFETCH(QString, displayName);
    TestEnvironment env;
    env.sql(QStringLiteral(
        "UPDATE Setup SET 疫苗款 = 1, 计免金 = 1, 妇幼金 = 0, 接种证 = 0, 出生证明 = 0, 其它 = 0, "
        "Item1 = 1, Item2 = 0, Item3 = 0"));
    // The display name goes in as a bound parameter, so quotes and SQL-looking text reach the
    // table unchanged.
    env.sql(QStringLiteral("UPDATE Item SET 项目名称 = ? WHERE Item = 'Item1'"), { displayName });
    env.sql(QStringLiteral("INSERT INTO jimian (单号, Item1, 合计) VALUES (1, 70000, 70000)"));
    const QString list = ItemColumnList(env.db).value();
    QVERIFY(list.startsWith(QStringLiteral("疫苗款,计免金,Item1 AS ")));
    QVERIFY(list.endsWith(u','));
    const auto read = env.db.firstRow(
        QStringLiteral("SELECT 单号,姓名,父亲姓名,母亲姓名,性别,出生日期,收费日期,") + list
        + QStringLiteral("合计 FROM jimian"));
    QVERIFY2(!read.failed(), qPrintable(read.error().text));
    const std::optional<Row>& row = *read;
    QVERIFY(row);
    // Seven fixed columns, then 疫苗款, 计免金 and Item1 from the list, then 合计, make eleven. Index 9 is
    // Item1 under its alias.
    QCOMPARE(row->count(), 7 + 3 + 1);
    QCOMPARE(row->name(9), displayName);
    QCOMPARE(row->value(9).toLongLong(), 70000);
    // One row still in jimian shows that the SQL-looking name was read as an alias and not run.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_Categories)
#include "tst_Categories.moc"
