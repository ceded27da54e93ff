/*
 * Tests the counter behind receipt numbers, whose text is the date as yymmdd followed by the
 * counter value with no padding. The counter lives in the settings: danHao holds the value and
 * workDate the day it belongs to, and both are read by load(). advance() writes danHao at once,
 * setValue() leaves it for a later save, and storeDate() records the day. checkDay() compares the
 * clock with the work date while the window runs, and load() does the same at start. Each test
 * builds its own TestEnvironment, whose clock starts on 15 March 2008.
 */
#include "ReceiptCounter.h"
#include "SettingKeys.h"
#include "TestEnvironment.h"

#include <QTest>

class tst_ReceiptCounter : public QObject {
    Q_OBJECT

private slots:
    void numbersAreDateAndCounter();
    void restartSameDayContinues();
    void newDayAtStartRestartsSilently();
    void midnightPassesWhileRunning();
    void clockSetBackWhileRunning();
};

void tst_ReceiptCounter::numbersAreDateAndCounter()
{
    TestEnvironment env(false);
    ReceiptCounter counter(env.settings, env.clock);
    counter.load();
    QCOMPARE(counter.numberText(), QStringLiteral("0803150")); // first of the day ends in 0
    // number() parses the text as an integer, so "0803150" comes back as 803150.
    QCOMPARE(counter.number(), 803150); // the year's leading zero is lost
    counter.advance();
    QCOMPARE(SettingKeys::danHao.read(env.settings), QStringLiteral("1"));
    QCOMPARE(counter.numberText(), QStringLiteral("0803151"));
    counter.setValue(100);
    QCOMPARE(counter.numberText(), QStringLiteral("080315100"));
    QCOMPARE(
        SettingKeys::danHao.read(env.settings), QStringLiteral("1")); // stored by the next save
    // Without a call to checkDay() the date part follows the clock as it is read, while the value
    // stays at 100.
    env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    QCOMPARE(counter.numberText(), QStringLiteral("261212100"));
}

void tst_ReceiptCounter::restartSameDayContinues()
{
    TestEnvironment env(false);
    {
        ReceiptCounter counter(env.settings, env.clock);
        counter.load();
        counter.advance();
        counter.advance();
        // Without the stored date, the next load() cannot tell that the day is unchanged and keep
        // danHao.
        counter.storeDate(); // the charge window closed normally
    }
    ReceiptCounter again(env.settings, env.clock);
    again.load();
    QCOMPARE(again.value(), 2);
}

void tst_ReceiptCounter::newDayAtStartRestartsSilently()
{
    TestEnvironment env(false);
    // A stored day earlier than the clock's makes load() start again at 0 without reporting it,
    // since the clock went forward.
    SettingKeys::danHao.write(env.settings, QStringLiteral("9"));
    SettingKeys::workDate({}).write(env.settings, QStringLiteral("2008-03-14"));
    ReceiptCounter counter(env.settings, env.clock);
    const auto result = counter.load();
    QVERIFY(!result.clockWentBack);
    QCOMPARE(counter.value(), 0);
    // The stored date stays until the charge window closes or a new day begins at 新增.
    QCOMPARE(SettingKeys::workDate({}).read(env.settings), QStringLiteral("2008-03-14"));
}

void tst_ReceiptCounter::midnightPassesWhileRunning()
{
    TestEnvironment env(false);
    ReceiptCounter counter(env.settings, env.clock);
    counter.load();
    counter.advance();
    counter.advance();
    QVERIFY(!counter.checkDay()); // same day: nothing changes
    QCOMPARE(counter.value(), 2);
    // Five seconds past midnight: checkDay() returns false because time went forward, but the
    // value still resets and the new day is stored at once.
    env.clock.set(QDateTime(QDate(2008, 3, 16), QTime(0, 0, 5)));
    QVERIFY(!counter.checkDay());
    QCOMPARE(counter.value(), 0);
    QCOMPARE(counter.workDate(), QDate(2008, 3, 16));
    QCOMPARE(counter.numberText(), QStringLiteral("0803160"));
    QCOMPARE(SettingKeys::workDate({}).read(env.settings), QStringLiteral("2008-03-16"));
}

void tst_ReceiptCounter::clockSetBackWhileRunning()
{
    TestEnvironment env(false);
    ReceiptCounter counter(env.settings, env.clock);
    counter.load();
    counter.advance();
    // Going back to the evening before makes checkDay() return true. The counter still restarts,
    // and the earlier day becomes the stored work date.
    env.clock.set(QDateTime(QDate(2008, 3, 14), QTime(23, 0)));
    QVERIFY(counter.checkDay());
    QCOMPARE(counter.value(), 0);
    QCOMPARE(counter.workDate(), QDate(2008, 3, 14));
    QCOMPARE(SettingKeys::workDate({}).read(env.settings), QStringLiteral("2008-03-14"));
}

QTEST_GUILESS_MAIN(tst_ReceiptCounter)
#include "tst_ReceiptCounter.moc"
