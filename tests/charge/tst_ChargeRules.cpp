#include "ChargeModeRules.h"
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
    void aTakenNumberAtTheLargestCounterFails();
    void largestStoredCounterLoadsQuietly();
};

void tst_ChargeRules::buttonsOfEachState_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hasRows");
    // Enabled buttons in the order 新增 保存 取消 修改 删除 定位 打印 列表, then the entry
    // boxes and the navigator's arrows.
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("newCaption");
    QTest::addColumn<QString>("editCaption");
    QTest::addColumn<QString>("navigator");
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
    QTest::newRow("adding") << 1 << true
                            << "NSC....."
                               "B-"
                            << "确定 &O"
                            << "修改 &E"
                            << "正在增加记录...";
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
    const auto s = ChargeModeRules::screenFor(Mode(mode), hasRows, true);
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
    actual += s.entryEnabled ? u'B' : u'-';
    actual += s.movesEnabled ? u'M' : u'-';
    QCOMPARE(actual, enabled);
    QCOMPARE(s.newCaption, newCaption);
    QCOMPARE(s.editCaption, editCaption);
    QCOMPARE(s.navigatorCaption.value_or(QString()), navigator);
    QCOMPARE(s.focusNew, Mode(mode) == Mode::Browse);
    // Without the list viewer 列表 is never offered.
    QVERIFY(!ChargeModeRules::screenFor(Mode(mode), hasRows, false).listEnabled);
}

void tst_ChargeRules::whatASaveCounts()
{
    TestEnvironment env;
    env.ctx.counter.load();
    ChargeTable table(env.db);
    ChargeSaver saver(table, env.ctx.counter);
    ChargeRecord record;
    record.number = env.ctx.counter.number();
    record.name = QStringLiteral("张三");
    record.total = Money::leading(u"35.5");
    const auto saved = saver.save(record, ChargeSaver::Route::Save, QStringLiteral("admin"));
    QVERIFY(!saved.error.failed());
    QVERIFY(saved.counted);
    QVERIFY(record.rowId > 0);
    QCOMPARE(env.ctx.counter.value(), 1);
    QCOMPARE(*saver.runningTotal(), Money::leading(u"35.5"));

    // An edit confirmed with 确定 only writes the row.
    record.name = QStringLiteral("张三丰");
    record.total = Money::leading(u"40");
    const auto confirmed
        = saver.save(record, ChargeSaver::Route::ConfirmEdit, QStringLiteral("admin"));
    QVERIFY(!confirmed.error.failed());
    QVERIFY(!confirmed.counted);
    QCOMPARE(env.ctx.counter.value(), 1);
    QCOMPARE(*saver.runningTotal(), Money::leading(u"35.5"));
    QCOMPARE(
        env.value(QStringLiteral("SELECT 姓名 FROM jimian")).toString(), QStringLiteral("张三丰"));

    // The same edit saved with 保存 counts again.
    const auto again = saver.save(record, ChargeSaver::Route::Save, QStringLiteral("admin"));
    QVERIFY(again.counted);
    QCOMPARE(env.ctx.counter.value(), 2);
    QCOMPARE(*saver.runningTotal(), Money::leading(u"75.5"));
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 1);
}

void tst_ChargeRules::aTakenNumberAtTheLargestCounterFails()
{
    TestEnvironment env;
    env.ctx.counter.load();
    env.ctx.counter.setValue(ReceiptCounter::maximum);
    const qint64 taken = env.ctx.counter.number();
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (?, '先')"), { taken });
    ChargeTable table(env.db);
    ChargeSaver saver(table, env.ctx.counter);
    ChargeRecord record;
    record.number = taken;
    record.name = QStringLiteral("后");
    const auto outcome = saver.save(record, ChargeSaver::Route::Save, QStringLiteral("admin"));
    QVERIFY(outcome.error.isDuplicateKey());
    QVERIFY(!outcome.counted);
    QCOMPARE(env.ctx.counter.value(), ReceiptCounter::maximum); // never numbered past it
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 1);
}

void tst_ChargeRules::largestStoredCounterLoadsQuietly()
{
    TestEnvironment env(false);
    SettingKeys::danHao.write(env.settings, QStringLiteral("999999999999"));
    SettingKeys::workDate({}).write(env.settings, QStringLiteral("2008-03-15"));
    const auto result = env.ctx.counter.load();
    QVERIFY(!result.unreadableText);
    QCOMPARE(env.ctx.counter.value(), ReceiptCounter::maximum);
}

QTEST_GUILESS_MAIN(tst_ChargeRules)
#include "tst_ChargeRules.moc"
