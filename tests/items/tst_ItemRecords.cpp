/*
 * Checks the item catalogue layer against the sample items. It covers how an existing number
 * yields a proposed next one, the two search modes, what ItemTable stores and reads back, how
 * FoundItemsModel reads items only once rows are asked for, and how CatalogueRecords loads, moves,
 * edits and searches a current item. Each test builds its own CoreTestEnvironment and sample
 * items, so nothing carries over between tests. Searches return row ids, which numbersOf turns
 * into item numbers in result order. Where a model changes, QAbstractItemModelTester watches its
 * signals for consistency throughout.
 */
#include "CatalogueRecords.h"
#include "FoundItemsModel.h"
#include "ItemFixture.h"
#include "ItemNumberPattern.h"
#include "ItemSearch.h"

#include <QAbstractItemModelTester>
#include <QTest>

class tst_ItemRecords : public QObject {
    Q_OBJECT

private slots:
    void numberPattern_data();
    void numberPattern();
    void searchOnEnter_data();
    void searchOnEnter();
    void searchWhileTyping_data();
    void searchWhileTyping();
    void itemsKeepEveryField();
    void foundItemsAreReadWhenShown();
    void loadAndMove();
    void duplicatesAreTheirOwnErrorAndChangeNothing();
    void removingMovesToTheNextOrTheFirst();
    void locateSearchesTheLoadedItems();
};

namespace {

// Item numbers in list order, so comparisons also check the order of results.
QStringList numbersOf(const QList<FeeItem>& items)
{
    QStringList numbers;
    for (const FeeItem& item : items)
        numbers << item.number;
    return numbers;
}

QStringList numbersOf(Database& db, const QList<qint64>& rowIds)
{
    QStringList numbers;
    // A row id with no stored item yields an empty number instead of stopping the test.
    for (qint64 rowId : rowIds)
        numbers << ItemTable(db).byRowId(rowId).value().value_or(FeeItem()).number;
    return numbers;
}

} // namespace

// Each row gives a number, the prefix and digit width GetsBH derives from it, and what format
// makes of a counter. In every row the width is the length left after the prefix: YM005 splits
// into YM and 3 digits, so a counter of 6 gives YM006.
void tst_ItemRecords::numberPattern_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("digits");
    QTest::addColumn<double>("counter");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("YM005, 6") << "YM005"
                              << "YM" << 3 << 6.0 << "YM006";
    // A counter wider than the pattern is written in full, not cut to 3 digits.
    QTest::newRow("YM005, 1500") << "YM005"
                                 << "YM" << 3 << 1500.0 << "YM1500";
    QTest::newRow("0012") << "0012"
                          << "" << 4 << 13.0 << "0013";
    // The letter after the digit is not kept. Prefix A with a 2-character remainder pads 7 to A07.
    QTest::newRow("A1B") << "A1B"
                         << "A" << 2 << 7.0 << "A07";
    // With no number at all, a counter of 0 still gives the text 0.
    QTest::newRow("empty catalogue") << ""
                                     << "" << 0 << 0.0 << "0";
    QTest::newRow("no digit") << "ABC"
                              << "ABC" << 0 << 2.0 << "ABC2";
    // A counter of 1e15 is printed as all its digits, with no exponent.
    QTest::newRow("huge counter") << "9"
                                  << "" << 1 << 1e15 << "1000000000000000";
}

void tst_ItemRecords::numberPattern()
{
    QFETCH(QString, number);
    QFETCH(QString, prefix);
    QFETCH(int, digits);
    QFETCH(double, counter);
    QFETCH(QString, proposed);
    const ItemNumberPattern pattern = ItemNumberPattern::GetsBH(number);
    QCOMPARE(pattern.sPrefix, prefix);
    QCOMPARE(pattern.iDigits, digits);
    QCOMPARE(pattern.format(counter), proposed);
}

// The onEnter rules as the rows show them. A number matches 编号, and one letter matches pinyin
// starts before number starts. Longer letter runs match pinyin anywhere, regardless of case, and
// names match exactly or in part. %, _ and ' are plain characters, while * and ? act as wildcards.
// Expected lists are in result order.
void tst_ItemRecords::searchOnEnter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("a number by its 编号") << "1" << QStringList { "1" };
    QTest::newRow("one letter: pinyin start") << "a" << QStringList { "A100", "Z_1" };
    // x is found through the start of the number X5.
    QTest::newRow("one letter: then number start") << "x" << QStringList { "X5" };
    QTest::newRow("letters: pinyin contains") << "yg" << QStringList { "1", "yg" };
    QTest::newRow("letters in capitals") << "KJM" << QStringList { "YM002" };
    QTest::newRow("exact name") << "卡介苗" << QStringList { "YM002" };
    QTest::newRow("name contains") << "疫苗" << QStringList { "1", "12" };
    QTest::newRow("number contains") << "M00" << QStringList { "YM002" };
    QTest::newRow("percent is itself") << "%" << QStringList { "X5" };
    QTest::newRow("percent in a code") << "50%" << QStringList { "X5" };
    QTest::newRow("underscore is itself") << "_" << QStringList { "Z_1" };
    QTest::newRow("a quote") << "O'B" << QStringList { "Q1" };
    QTest::newRow("a lone quote") << "'" << QStringList { "Q1" };
    QTest::newRow("star wildcard") << "k*m" << QStringList { "YM002", "12" };
    QTest::newRow("question wildcard") << "k?m" << QStringList { "YM002" };
    // No match gives an empty list, not a failure.
    QTest::newRow("nothing") << "zzz" << QStringList {};
}

void tst_ItemRecords::searchOnEnter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    CoreTestEnvironment env;
    addSampleItems(env);
    // The error text is shown only when the query itself fails.
    const auto rowIds = ItemSearch(env.db).onEnter(text);
    QVERIFY2(!rowIds.failed(), qPrintable(rowIds.error().text));
    QCOMPARE(numbersOf(env.db, *rowIds), found);
}

// whileTyping is stricter. It takes exact matches on number, pinyin code and name, names beginning
// with the text, and containment only from two characters on.
void tst_ItemRecords::searchWhileTyping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("exact number") << "1" << QStringList { "1" };
    QTest::newRow("exact pinyin code") << "kjm" << QStringList { "YM002" };
    QTest::newRow("exact name") << "卡介苗" << QStringList { "YM002" };
    QTest::newRow("name begins") << "乙肝" << QStringList { "1", "yg" };
    QTest::newRow("name contains") << "疫苗" << QStringList { "1", "12" };
    // A single character is not searched inside names, so 苗 finds nothing although three names end
    // with it.
    QTest::newRow("one character: no contains") << "苗" << QStringList {};
    // % alone finds nothing here, where onEnter found X5 with it.
    QTest::newRow("percent alone finds nothing") << "%" << QStringList {};
    QTest::newRow("percent is itself") << "50%" << QStringList { "X5" };
    QTest::newRow("a quote") << "O'B" << QStringList { "Q1" };
    QTest::newRow("star wildcard") << "*苗" << QStringList { "1", "YM002", "12" };
}

void tst_ItemRecords::searchWhileTyping()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    CoreTestEnvironment env;
    addSampleItems(env);
    const auto rowIds = ItemSearch(env.db).whileTyping(text);
    QVERIFY2(!rowIds.failed(), qPrintable(rowIds.error().text));
    QCOMPARE(numbersOf(env.db, *rowIds), found);
}

void tst_ItemRecords::itemsKeepEveryField()
{
    CoreTestEnvironment env;
    ItemTable table(env.db);
    FeeItem item { 0, "YM001", "乙肝疫苗", "ygym", Money::fromUnits(125000), "支", "疫苗款",
        "冷藏" };
    // Insertion writes the new row id back into item, which is compared below.
    QVERIFY(!table.insert(item).failed());
    FeeItem bare { 0, "YM002", "卡介苗", {}, {}, {}, {}, {} };
    QVERIFY(!table.insert(bare).failed());
    // Empty optional fields are stored as NULL, not as empty text or zero.
    QVERIFY(env.value("SELECT 单价 IS NULL AND 拼音码 IS NULL FROM XiangMu WHERE 编号='YM002'")
                .toBool());

    const QList<FeeItem> all = table.all().value();
    QCOMPARE(all.size(), 2);
    // A price of 125000 units reads back as 12.5, so one yuan is 10000 units.
    QCOMPARE(all[0].texts(),
        (QStringList { "YM001", "乙肝疫苗", "ygym", "12.5", "支", "疫苗款", "冷藏" }));
    QCOMPARE(all[0].rowId, item.rowId);
    QCOMPARE(all[1].price, std::nullopt);
    QCOMPARE(all[1].texts(), (QStringList { "YM002", "卡介苗", "", "", "", "", "" }));
    QVERIFY(table.numberTaken("YM001").value());
    // Number lookups are case-sensitive.
    QVERIFY(!table.numberTaken("ym001").value());
    QVERIFY(table.nameTaken("卡介苗").value());
    QCOMPARE(numbersOf(table.ofCategory("疫苗款").value()), QStringList { "YM001" });
}

void tst_ItemRecords::foundItemsAreReadWhenShown()
{
    CoreTestEnvironment env;
    addSampleItems(env);
    // The model is given row ids and reads each item from the database when its row is first asked
    // for.
    FoundItemsModel found(env.db);
    QAbstractItemModelTester tester(&found);
    found.setRowIds(ItemSearch(env.db).onEnter(QStringLiteral("疫苗")).value());
    QCOMPARE(found.rowCount(), 2);
    QCOMPARE(found.index(0, FeeItem::Name).data().toString(), QStringLiteral("乙肝疫苗(10μg)"));
    QCOMPARE(found.index(1, FeeItem::Price).data().toString(), QStringLiteral("260"));
    QCOMPARE(found.headerData(FeeItem::Category, Qt::Horizontal).toString(), "费用归类");

    // A row shown keeps its item; one deleted before it was shown is empty.
    found.setRowIds(ItemSearch(env.db).whileTyping(QStringLiteral("乙肝")).value());
    QCOMPARE(found.itemAt(0)->number, QStringLiteral("1"));
    env.sql(QStringLiteral("DELETE FROM XiangMu WHERE 编号 IN ('1', 'yg')"));
    // Row 0 was read by itemAt(0) before the delete, so it still shows 1.
    QCOMPARE(found.index(0, FeeItem::Number).data().toString(), QStringLiteral("1"));
    // Row 1 was first asked for after its item was deleted, so it has no item and empty cells.
    // itemAt past the last row also gives null.
    QCOMPARE(found.itemAt(1), nullptr);
    QCOMPARE(found.index(1, FeeItem::Name).data().toString(), QString());
    QCOMPARE(found.itemAt(2), nullptr);
}

void tst_ItemRecords::loadAndMove()
{
    CoreTestEnvironment env;
    addSampleItems(env);
    CatalogueRecords records(env.db);
    QAbstractItemModelTester tester(&records.model());
    // An empty category loads every item, 8 in the sample data.
    QVERIFY(!records.load(QString()).failed());
    QCOMPARE(records.count(), 8);
    // The caption counts from 1, so position 0 reads 第 1 条.
    QCOMPARE(records.caption(), QStringLiteral("共有:8 条记录; 第 1 条"));
    records.moveLast();
    records.moveNext(); // stays on the last
    QCOMPARE(records.current()->number, QStringLiteral("12"));
    QCOMPARE(records.model().data(records.model().index(0, FeeItem::Price)).toString(), "12.5");
    QCOMPARE(records.model().headerData(6, Qt::Horizontal).toString(), "备注");

    // Loading a category prefixes the caption with its name and starts again at the first item, so
    // one moveNext shows 第 2 条.
    QVERIFY(!records.load(QStringLiteral("疫苗款")).failed());
    QCOMPARE(records.count(), 4);
    records.moveNext();
    QCOMPARE(records.caption(), QStringLiteral("疫苗款共有:4 条记录; 第 2 条"));

    QVERIFY(!records.load(QStringLiteral("体检费")).failed());
    // A category with no items leaves no current item and a caption without counts.
    QCOMPARE(records.current(), nullptr);
    QCOMPARE(records.caption(), QStringLiteral("体检费无记录"));
    // A category name with a quote is only a value.
    QVERIFY(!records.load(QStringLiteral("x' OR '1'='1")).failed());
    QCOMPARE(records.count(), 0);
}

void tst_ItemRecords::duplicatesAreTheirOwnErrorAndChangeNothing()
{
    CoreTestEnvironment env;
    addSampleItems(env);
    CatalogueRecords records(env.db);
    QAbstractItemModelTester tester(&records.model());
    QVERIFY(!records.load(QString()).failed());
    FeeItem taken { 0, "YM002", "新的名称", {}, {}, {}, {}, {} };
    // A taken number fails with an error that isDuplicateKey recognises, and the loaded list stays
    // at 8.
    DbError error = records.add(taken);
    QVERIFY(error.isDuplicateKey());
    QCOMPARE(records.count(), 8);

    FeeItem fresh { 0, "N1", "新的名称", "xdmc", Money::fromYuan(3), "次", "其它", {} };
    // A successful add appends the item, makes it current at position 8 (the ninth row) and fills
    // in its row id.
    QVERIFY(!records.add(fresh).failed());
    QCOMPARE(records.count(), 9);
    QCOMPARE(records.position(), 8);
    QCOMPARE(records.current()->rowId, fresh.rowId);

    FeeItem renamed = *records.current();
    renamed.name = QStringLiteral("卡介苗");
    // Names are unique too. The clash is refused, the current item keeps its old name, and the
    // table still holds one 卡介苗.
    error = records.updateCurrent(renamed);
    QVERIFY(error.isDuplicateKey());
    QCOMPARE(records.current()->name, QStringLiteral("新的名称"));
    QCOMPARE(env.value("SELECT count(*) FROM XiangMu WHERE 名称 = '卡介苗'").toInt(), 1);

    renamed.name = QStringLiteral("改过的名称");
    // A successful update changes both the model's row and the stored item.
    QVERIFY(!records.updateCurrent(renamed).failed());
    QCOMPARE(records.model().data(records.model().index(8, FeeItem::Name)).toString(),
        QStringLiteral("改过的名称"));
    QCOMPARE(env.value("SELECT 名称 FROM XiangMu WHERE 编号 = 'N1'").toString(),
        QStringLiteral("改过的名称"));
}

void tst_ItemRecords::removingMovesToTheNextOrTheFirst()
{
    CoreTestEnvironment env;
    addSampleItems(env);
    CatalogueRecords records(env.db);
    QAbstractItemModelTester tester(&records.model());
    QVERIFY(!records.load(QStringLiteral("疫苗款")).failed()); // 1, YM002, yg, 12
    // Removing YM002 at position 1 moves to the item after it, yg.
    records.moveTo(1);
    QVERIFY(!records.removeCurrent().failed());
    QCOMPARE(records.current()->number, QStringLiteral("yg"));
    records.moveLast();
    QVERIFY(!records.removeCurrent().failed());
    // With no item after the last one, removal goes to the first.
    QCOMPARE(records.current()->number, QStringLiteral("1"));
    QVERIFY(!records.removeCurrent().failed());
    QVERIFY(!records.removeCurrent().failed());
    // Once all four are gone there is no current item, and removing again fails.
    QCOMPARE(records.current(), nullptr);
    QCOMPARE(records.caption(), QStringLiteral("疫苗款无记录"));
    QVERIFY(records.removeCurrent().failed());
    // The other four sample items remain: 8 − 4 = 4.
    QCOMPARE(env.value("SELECT count(*) FROM XiangMu").toInt(), 4);
}

void tst_ItemRecords::locateSearchesTheLoadedItems()
{
    CoreTestEnvironment env;
    addSampleItems(env);
    CatalogueRecords records(env.db);
    QVERIFY(!records.load(QString()).failed());
    // locate searches only the loaded items and makes the match current. It matches by number, by
    // part of a name, with * as a wildcard, and with % and ' as plain characters.
    QVERIFY(records.locate(QStringLiteral("A100")).value());
    QCOMPARE(records.current()->number, QStringLiteral("A100"));
    QVERIFY(records.locate(QStringLiteral("介")).value());
    QCOMPARE(records.current()->number, QStringLiteral("YM002"));
    QVERIFY(records.locate(QStringLiteral("狂*苗")).value());
    QCOMPARE(records.current()->number, QStringLiteral("12"));
    QVERIFY(records.locate(QStringLiteral("%")).value());
    QCOMPARE(records.current()->number, QStringLiteral("X5"));
    QVERIFY(records.locate(QStringLiteral("O'B")).value());
    QCOMPARE(records.current()->number, QStringLiteral("Q1"));
    // A failed locate returns false and keeps the current item.
    QVERIFY(!records.locate(QStringLiteral("没有的")).value());
    QCOMPARE(records.current()->number, QStringLiteral("Q1"));
    QVERIFY(!records.load(QStringLiteral("疫苗款")).failed());
    records.moveLast();
    // With only 疫苗款 loaded, A100 is out of reach, and the cursor stays on 12.
    QVERIFY(!records.locate(QStringLiteral("A100")).value()); // another category's item
    QCOMPARE(records.current()->number, QStringLiteral("12"));
    QVERIFY(records.locate(QStringLiteral("乙肝")).value());
    QCOMPARE(records.current()->number, QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(tst_ItemRecords)
#include "tst_ItemRecords.moc"
