/*
 * Checks the charge screen's rules through ChargeModeRules, ChargeSaver and ChargeNavigator
 * against a TestEnvironment database. screenFor is tested as a pure table that maps mode, whether
 * rows exist and whether a list viewer exists to button states, captions and focus. The saver
 * tests follow receipts through saves, edits and deletes. They check the receipt counter, the
 * danHao setting, the operation trail and the saver's running total, which rises by each new total
 * and each edit's change and falls by each removed receipt's total. Two connections to one file
 * show that an edit made from a stale copy comes back as a conflict, and the counter's upper bound
 * is checked when saving and when loading.
 */
#include "ChargeModeRules.h"
#include "ChargeNavigator.h"
#include "ChargeSaver.h"
#include "ChargeTable.h"
#include "ReceiptCounter.h"
#include "SettingKeys.h"
#include "TestEnvironment.h"

#include <QTest>

using ChargeModeRules::Mode;

class tst_ChargeRules : public QObject {
    Q_OBJECT

private slots:
    void buttonsOfEachState_data();
    void buttonsOfEachState();
    void whatASaveCounts();
    void anEditKeepsAnotherDesksChange_data();
    void anEditKeepsAnotherDesksChange();
    void aTakenNumberAtTheLargestCounterFails();
    void largestStoredCounterLoadsQuietly();
};

void tst_ChargeRules::buttonsOfEachState_data()
{
    // The mode column is cast with Mode(mode), so the rows rely on 0, 1 and 2 being the browse,
    // adding and editing states their names give.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hasRows");
    // Enabled buttons in the order 新增 保存 取消 修改 删除 定位 打印 列表, then the entry
    // boxes and the navigator's arrows.
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("newCaption");
    QTest::addColumn<QString>("editCaption");
    // Compared through value_or(QString()), so an empty string here accepts both no caption and an
    // empty one.
    QTest::addColumn<QString>("navigator");
    // In browse with no rows only 新增 is on, while the moves (M) stay on and the entry boxes stay
    // locked.
    QTest::newRow("browse, empty table") << 0 << false
                                         << "N......."
                                            "-M"
                                         << "新增 &A"
                                         << "修改 &E"
                                         << "";
    QTest::newRow("browse") << 0 << true
                            << "N..EDFPL"
                               "-M"
                            << "新增 &A"
                            << "修改 &E"
                            << "";
    // Adding turns 新增 into the confirm button (确定 &O), offers 保存 and 取消, opens the entry boxes and
    // locks the navigator, whose caption reports the add in progress.
    QTest::newRow("adding") << 1 << true
                            << "NSC....."
                               "B-"
                            << "确定 &O"
                            << "修改 &E"
                            << "正在增加记录...";
    // Editing confirms through the 修改 button instead, offers 保存 but neither 取消 nor 新增, and also
    // locks the navigator.
    QTest::newRow("editing") << 2 << true
                             << ".S.E...."
                                "B-"
                             << "新增 &A"
                             << "确定 &O"
                             << "正在修改记录...";
}

void tst_ChargeRules::buttonsOfEachState()
{
    QFETCH(int, mode);
    QFETCH(bool, hasRows);
    QFETCH(QString, enabled);
    QFETCH(QString, newCaption);
    QFETCH(QString, editCaption);
    QFETCH(QString, navigator);
    // The last argument says whether a list viewer exists; it is true here and false in the check
    // at the end.
    const auto s = ChargeModeRules::screenFor(Mode(mode), hasRows, true);
    // One character per button, its letter when enabled and a dot when not, so a failing row
    // prints exactly which buttons differ.
    const auto flag = [](bool on, char letter) { return on ? QChar::fromLatin1(letter) : u'.'; };
    QString actual;
    actual += flag(s.newEnabled, 'N');
    actual += flag(s.saveEnabled, 'S');
    actual += flag(s.cancelEnabled, 'C');
    actual += flag(s.editEnabled, 'E');
    actual += flag(s.deleteEnabled, 'D');
    actual += flag(s.findEnabled, 'F');
    actual += flag(s.printEnabled, 'P');
    actual += flag(s.listEnabled, 'L');
    // Entry boxes and moves use B/M or a dash, the two characters that follow the eight button
    // letters in the expected text.
    actual += s.entryEnabled ? u'B' : u'-';
    actual += s.movesEnabled ? u'M' : u'-';
    QCOMPARE(actual, enabled);
    QCOMPARE(s.newCaption, newCaption);
    QCOMPARE(s.editCaption, editCaption);
    QCOMPARE(s.navigatorCaption.value_or(QString()), navigator);
    // Keyboard focus goes to 新增 only in browse mode, whatever the other columns hold.
    QCOMPARE(s.focusNew, Mode(mode) == Mode::Browse);
    // Without the list viewer 列表 is never offered.
    QVERIFY(!ChargeModeRules::screenFor(Mode(mode), hasRows, false).listEnabled);
}

void tst_ChargeRules::whatASaveCounts()
{
    TestEnvironment env;
    // The counter is loaded before its number is taken for the new record.
    env.ctx.counter.load();
    // A receipt taken before this desk started: its deletion still gives its money back.
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 合计) VALUES (803140, '昨天', 120000)"));
    ChargeTable table(env.db);
    ChargeSaver saver(table, env.ctx.counter);
    ChargeRecord record;
    record.number = env.ctx.counter.number();
    record.name = QStringLiteral("张三");
    record.total = Money::leading(u"35.5");
    // Save stores the row, sets rowId, advances the counter for a new receipt and asks for a
    // print; the running total starts from this receipt's 35.5.
    const auto saved = saver.save(record, ChargeSaver::Route::Save, QStringLiteral("admin"));
    QVERIFY(!saved.error.failed());
    QVERIFY(saved.counted);
    QVERIFY(saved.offerPrint);
    QVERIFY(record.rowId > 0);
    QCOMPARE(env.ctx.counter.value(), 1);
    QCOMPARE(*saver.runningTotal(), Money::leading(u"35.5"));

    // An edit adds what it changes in the total, whichever way it is saved; only 保存
    // offers the receipt, and only a new receipt advances the counter.
    struct Step {
        ChargeSaver::Route route;
        const char16_t* name;
        const char16_t* total;
        const char16_t* taken;
    };
    // taken is the running total expected after each step: each edit adds its new total minus the
    // shown one, 35.5 → 40 (+4.5), 40 → 30 (−10), then 30 unchanged when only the name changes.
    const Step steps[] = {
        { ChargeSaver::Route::ConfirmEdit, u"张三丰", u"40", u"40" },
        { ChargeSaver::Route::Save, u"张三丰", u"30", u"30" },
        { ChargeSaver::Route::Save, u"张三", u"30", u"30" }, // a name only: no money
    };
    for (const Step& step : steps) {
        // The record as it was before this step is what the operator saw; saveEdit receives it
        // next to the edited record, and with no other desk involved no conflict arises.
        const ChargeRecord shown = record;
        record.name = QString::fromUtf16(step.name);
        record.total = Money::leading(QString::fromUtf16(step.total));
        const auto edited = saver.saveEdit(record, shown, step.route, QStringLiteral("admin"));
        QVERIFY(!edited.error.failed());
        QVERIFY(!edited.conflict);
        QVERIFY(!edited.counted);
        QCOMPARE(edited.offerPrint, step.route == ChargeSaver::Route::Save);
        QCOMPARE(env.ctx.counter.value(), 1);
        // The stored danHao setting mirrors the counter, so edits leave it at 1.
        QCOMPARE(SettingKeys::danHao.read(env.settings), QStringLiteral("1"));
        QCOMPARE(*saver.runningTotal(), Money::leading(QString::fromUtf16(step.taken)));
        // The row found by rowId carries the new name, so both routes write the edit into the same
        // row.
        QCOMPARE(env.value(QStringLiteral("SELECT 姓名 FROM jimian WHERE rowid = ?"),
                     { record.rowId })
                     .toString(),
            record.name);
    }
    // Edits never insert: only the earlier receipt and this one exist.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 2);

    // Deleting gives a receipt's money back, whenever it was taken.
    ChargeNavigator navigator(table);
    // removeCurrent fills this with the deleted record so the saver can take its money back.
    std::optional<ChargeRecord> removed;
    QVERIFY(!navigator.moveTo(record.rowId).failed());
    QVERIFY(!navigator.removeCurrent(QStringLiteral("admin"), env.clock.now(), &removed).failed());
    // Removing the edited receipt subtracts its 30 from the running total of 30, leaving zero.
    saver.removed(*removed);
    QCOMPARE(*saver.runningTotal(), Money());
    // Only the earlier receipt is left, so moveFirst reaches it.
    QVERIFY(!navigator.moveFirst().failed());
    QVERIFY(!navigator.removeCurrent(QStringLiteral("admin"), env.clock.now(), &removed).failed());
    QCOMPARE(removed->name, QStringLiteral("昨天"));
    saver.removed(*removed);
    // That row stored 合计 as 120000 ten-thousandths, so removing it takes 12 from the 0 left: 0 −
    // 12 = −12, although this saver never counted it.
    QCOMPARE(*saver.runningTotal(), -Money::fromYuan(12));
}

void tst_ChargeRules::anEditKeepsAnotherDesksChange_data()
{
    // The same stale edit runs once after the other desk changed the receipt and once after it
    // deleted it.
    QTest::addColumn<bool>("deleted");
    QTest::newRow("changed by the other desk") << false;
    QTest::newRow("deleted by the other desk") << true;
}

void tst_ChargeRules::anEditKeepsAnotherDesksChange()
{
    QFETCH(bool, deleted);
    TestEnvironment env;
    env.ctx.counter.load();
    // Two desks, each with its own connection to the one database.
    Database otherConnection;
    QVERIFY(!otherConnection.open(env.location()).failed());
    ChargeTable table(env.db);
    ChargeTable otherTable(otherConnection);
    // Both savers share env.ctx.counter; only their tables and connections differ.
    ChargeSaver desk(table, env.ctx.counter);
    ChargeSaver otherDesk(otherTable, env.ctx.counter);

    ChargeRecord receipt;
    receipt.number = env.ctx.counter.number();
    receipt.name = QStringLiteral("张三");
    receipt.amounts[0] = Money::leading(u"35.5");
    receipt.total = receipt.amounts[0];
    QVERIFY(!desk.save(receipt, ChargeSaver::Route::Save, QStringLiteral("甲")).error.failed());
    // This copy is what desk 甲 is still showing when the other desk acts.
    const ChargeRecord shownHere = receipt;

    // The other desk changes (or deletes) it while this desk's operator is editing it.
    ChargeRecord otherEdit = *otherTable.byRowId(receipt.rowId).value();
    if (deleted) {
        ChargeNavigator otherNavigator(otherTable);
        QVERIFY(!otherNavigator.moveTo(receipt.rowId).failed());
        QVERIFY(!otherNavigator.removeCurrent(QStringLiteral("乙"), env.clock.now()).failed());
    } else {
        const ChargeRecord otherShown = otherEdit;
        otherEdit.father = QStringLiteral("张父");
        otherEdit.amounts[0] = Money::fromYuan(40);
        otherEdit.total = otherEdit.amounts[0];
        QVERIFY(!otherDesk.saveEdit(otherEdit, otherShown, ChargeSaver::Route::ConfirmEdit,
                              QStringLiteral("乙"))
                     .error.failed());
    }

    // 甲 changes other fields (mother, amount) than 乙 did, yet the edit still counts as a conflict
    // because it starts from a stale copy.
    ChargeRecord edited = shownHere;
    edited.mother = QStringLiteral("李母");
    edited.amounts[0] = Money::fromYuan(50);
    edited.total = edited.amounts[0];
    const auto outcome
        = desk.saveEdit(edited, shownHere, ChargeSaver::Route::Save, QStringLiteral("甲"));
    QVERIFY(!outcome.error.failed());
    // A conflict is not an error: nothing is written, no print is offered, and the stored record
    // comes back when it still exists.
    QVERIFY(outcome.conflict);
    QVERIFY(!outcome.offerPrint);
    QCOMPARE(outcome.current.has_value(), !deleted);
    if (!deleted) {
        QCOMPARE(outcome.current->father, QStringLiteral("张父"));
        QCOMPARE(outcome.current->total, std::optional(Money::fromYuan(40)));
        // editedBy names the other desk's operator, so the returned record is the one 乙 stored.
        QCOMPARE(outcome.current->editedBy, QStringLiteral("乙"));
    }
    // Nothing written: the other desk's values stand, and the trail holds its change only.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian WHERE 母亲姓名 = '李母'")).toInt(),
        0);
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), deleted ? 0 : 1);
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 操作员 = '甲'")).toInt(),
        1); // its 新增
    // 乙's single trail entry is its edit or its delete, so removeCurrent writes to the trail as
    // well.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 操作员 = '乙'")).toInt(),
        1);
    // The refused edit adds nothing: 甲's running total still holds only its first save.
    QCOMPARE(*desk.runningTotal(), Money::leading(u"35.5"));
}

void tst_ChargeRules::aTakenNumberAtTheLargestCounterFails()
{
    TestEnvironment env;
    env.ctx.counter.load();
    // Puts the counter at its upper bound, then occupies the number it gives with a row under
    // another name.
    env.ctx.counter.setValue(ReceiptCounter::maximum);
    const qint64 taken = env.ctx.counter.number();
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (?, '先')"), { taken });
    ChargeTable table(env.db);
    ChargeSaver saver(table, env.ctx.counter);
    ChargeRecord record;
    record.number = taken;
    record.name = QStringLiteral("后");
    const auto outcome = saver.save(record, ChargeSaver::Route::Save, QStringLiteral("admin"));
    // At the bound the clash comes back as a duplicate-key error, and the receipt is not counted.
    QVERIFY(outcome.error.isDuplicateKey());
    QVERIFY(!outcome.counted);
    QCOMPARE(env.ctx.counter.value(), ReceiptCounter::maximum); // never numbered past it
    // Only the blocking row exists, so the failed save left no row behind.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 1);
}

void tst_ChargeRules::largestStoredCounterLoadsQuietly()
{
    TestEnvironment env(false);
    // Twelve nines stored as danHao must load as ReceiptCounter::maximum without the text being
    // flagged unreadable.
    SettingKeys::danHao.write(env.settings, QStringLiteral("999999999999"));
    SettingKeys::workDate({}).write(env.settings, QStringLiteral("2008-03-15"));
    const auto result = env.ctx.counter.load();
    QVERIFY(!result.unreadableText);
    QCOMPARE(env.ctx.counter.value(), ReceiptCounter::maximum);
}

QTEST_GUILESS_MAIN(tst_ChargeRules)
#include "tst_ChargeRules.moc"
