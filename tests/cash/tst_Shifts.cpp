// Shifts: every receipt and every change of money carries the shift open when it was made,
// a close counts those and nothing else, whatever the clocks say; a close and a save never
// interleave; a shift runs until it is closed; money moved later belongs to the shift open
// then; a reopened close runs on.
#include "CashDesk.h"
#include "DayCloseReader.h"
#include "ReceiptCounter.h"
#include "SettingsStore.h"
#include "ShiftBook.h"
#include "ShiftClose.h"

#include <QRandomGenerator>
#include <QTest>
#include <thread>

namespace {

const QString jia = QStringLiteral("甲");
const QString admin = QStringLiteral("admin");

Shift openShiftOf(CashDesk& desk, const QString& operatorName)
{
    const auto open = ShiftBook(desk.env.db).openShift(operatorName);
    if (open.failed() || !*open)
        qFatal("no open shift for the operator");
    return **open;
}

DayClose closeOf(Database& db, const Shift& shift)
{
    const auto close = DayCloseReader(db).readShift(shift);
    if (close.failed())
        qFatal("%s", qPrintable(close.error().text));
    return *close;
}

// Closes the operator's open shift at that moment of the desk's day, counting what it
// should hold; the shift as closed.
Shift closeShift(CashDesk& desk, const QString& operatorName, QTime at, qint64 countedYuan = -1)
{
    desk.env.clock.set(QDateTime(desk.env.clock.today(), at));
    const Shift open = openShiftOf(desk, operatorName);
    const Money expected = closeOf(desk.env.db, open).netTotal();
    const ShiftClose::Outcome outcome = ShiftClose::close(desk.env.db, open,
        countedYuan < 0 ? expected : Money::fromYuan(countedYuan), expected, admin,
        desk.env.clock.now());
    if (outcome.error.failed() || !outcome.closed)
        qFatal("close failed: %s", qPrintable(outcome.error.text));
    return *outcome.closed;
}

qint64 trailShift(CashDesk& desk, const QString& action, qint64 number)
{
    return desk.env
        .value(QStringLiteral("SELECT 班次 FROM CaoZuoJiLu WHERE 操作 = ? AND 单号 = ?"),
            { action, number })
        .toLongLong();
}

} // namespace

class tst_Shifts : public QObject {
    Q_OBJECT

private slots:
    void receiptsCarryTheirShift();
    void closeStoresTheCountAndOpensTheNext();
    void aFigureThatMovedIsNotStored();
    void aSaveInTheSecondOfTheCloseIsInThatClose();
    void aDeskClockBehindPutsNothingIntoAClosedShift();
    void aShiftRunsPastMidnight();
    void moneyMovedLaterBelongsToTheShiftOpenThen();
    void reopenedCloseRunsOn();
    void desksSavingWhileClosing_data();
    void desksSavingWhileClosing();
};

void tst_Shifts::receiptsCarryTheirShift()
{
    CashDesk desk;
    const ChargeRecord mine = desk.take(jia, QTime(9, 0), 35);
    const ChargeRecord next = desk.take(jia, QTime(9, 5), 10);
    const ChargeRecord theirs = desk.take(admin, QTime(9, 10), 20);
    const Shift open = openShiftOf(desk, jia);
    QCOMPARE(open.number, 1);
    QCOMPARE(open.day, desk.env.clock.today());
    QVERIFY(!open.closed);
    QCOMPARE(mine.shiftId, open.id);
    QCOMPARE(next.shiftId, open.id);
    QVERIFY(theirs.shiftId != open.id);
    QCOMPARE(
        desk.env.value(QStringLiteral("SELECT 班次 FROM jimian WHERE 单号 = ?"), { mine.number })
            .toLongLong(),
        open.id);
    QCOMPARE(trailShift(desk, QStringLiteral("新增"), mine.number), open.id);
    const DayClose close = closeOf(desk.env.db, open);
    QCOMPARE(close.receipts, qint64(2));
    QCOMPARE(close.netTotal(), Money::fromYuan(45));
}

void tst_Shifts::closeStoresTheCountAndOpensTheNext()
{
    CashDesk desk;
    desk.take(jia, QTime(9, 0), 35);
    const Shift closed = closeShift(desk, jia, QTime(12, 0), 30);
    QVERIFY(closed.closed);
    QCOMPARE(closed.counted, std::optional(Money::fromYuan(30)));
    QCOMPARE(closed.expected, Money::fromYuan(35));
    QCOMPARE(closed.closedBy, admin);
    QVERIFY(desk.env.value(QStringLiteral("SELECT 说明 FROM CaoZuoJiLu WHERE 操作 = '结账'"))
                .toString()
                .contains(QStringLiteral("短款 5.00")));
    QVERIFY(!ShiftBook(desk.env.db).openShift(jia).value());

    // Charging after the close: the second shift of the day.
    const ChargeRecord second = desk.take(jia, QTime(13, 0), 20);
    const Shift next = openShiftOf(desk, jia);
    QCOMPARE(next.number, 2);
    QCOMPARE(second.shiftId, next.id);
    // The first shift closed again (another desk's close first) is refused.
    const ShiftClose::Outcome again = ShiftClose::close(
        desk.env.db, closed, Money(), Money::fromYuan(35), admin, desk.env.clock.now());
    QVERIFY(again.error.text.contains(QStringLiteral("已在别处结账")));
    QCOMPARE(desk.env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 操作 = '结账'"))
                 .toLongLong(),
        qint64(1));
}

void tst_Shifts::aFigureThatMovedIsNotStored()
{
    CashDesk desk;
    desk.take(jia, QTime(9, 0), 35);
    const Shift open = openShiftOf(desk, jia);
    const Money shown = closeOf(desk.env.db, open).netTotal();
    desk.take(jia, QTime(9, 1), 15); // saved while the cashier was asked
    const ShiftClose::Outcome outcome
        = ShiftClose::close(desk.env.db, open, shown, shown, admin, desk.env.clock.now());
    QCOMPARE(outcome.changedExpected, std::optional(Money::fromYuan(50)));
    QVERIFY(!outcome.error.failed());
    QVERIFY(!openShiftOf(desk, jia).closed);
    QCOMPARE(desk.env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 操作 = '结账'"))
                 .toLongLong(),
        qint64(0));
}

void tst_Shifts::aSaveInTheSecondOfTheCloseIsInThatClose()
{
    CashDesk desk;
    const ChargeRecord before = desk.take(jia, QTime(12, 0), 35);
    const Shift closed = closeShift(desk, jia, QTime(12, 0));
    const ChargeRecord after = desk.take(jia, QTime(12, 0), 20); // the same second
    QCOMPARE(before.shiftId, closed.id);
    QVERIFY(after.shiftId != closed.id);
    QCOMPARE(closeOf(desk.env.db, closed).netTotal(), Money::fromYuan(35));
    QCOMPARE(closeOf(desk.env.db, openShiftOf(desk, jia)).netTotal(), Money::fromYuan(20));
}

void tst_Shifts::aDeskClockBehindPutsNothingIntoAClosedShift()
{
    CashDesk desk;
    const ChargeRecord first = desk.take(jia, QTime(12, 0), 35);
    const Shift closed = closeShift(desk, jia, QTime(12, 0, 30));
    // A desk whose clock runs two minutes behind the closing desk's saves after the close.
    const ChargeRecord late = desk.take(jia, QTime(11, 58, 40), 20);
    QCOMPARE(first.shiftId, closed.id);
    QVERIFY(late.shiftId != closed.id);
    const DayClose reread = closeOf(desk.env.db, closed);
    QCOMPARE(reread.receipts, qint64(1));
    QCOMPARE(reread.netTotal(), closed.expected);
    QCOMPARE(closeOf(desk.env.db, openShiftOf(desk, jia)).netTotal(), Money::fromYuan(20));
}

void tst_Shifts::aShiftRunsPastMidnight()
{
    CashDesk desk;
    const QDate first = desk.env.clock.today();
    desk.take(jia, QTime(23, 30), 35);
    desk.env.clock.set(QDateTime(first.addDays(1), QTime(0, 0)));
    desk.take(jia, QTime(0, 30), 20);
    const Shift closed = closeShift(desk, jia, QTime(8, 0));
    // One close, the whole drawer, 第 1 班 of the day it began.
    QCOMPARE(closeOf(desk.env.db, closed).receipts, qint64(2));
    QCOMPARE(closed.expected, Money::fromYuan(55));
    QCOMPARE(closed.number, 1);
    QCOMPARE(closed.day, first);
    QCOMPARE(ShiftBook(desk.env.db).shiftsOf(jia, closed.day).value().size(), qsizetype(1));
    // The whole desk's close of a date lists that date's receipts.
    QCOMPARE(DayCloseReader(desk.env.db).read(first.addDays(1), std::nullopt).value().receipts,
        qint64(1));
}

void tst_Shifts::moneyMovedLaterBelongsToTheShiftOpenThen()
{
    CashDesk desk;
    ChargeRecord receipt = desk.take(jia, QTime(9, 0), 40);
    ChargeRecord other = desk.take(jia, QTime(9, 5), 25);
    const Shift closed = closeShift(desk, jia, QTime(12, 0));
    QCOMPARE(closed.expected, Money::fromYuan(65));
    // A 管理员 changes and deletes receipts of the closed shift: adjustments in their shift.
    desk.edit(receipt, admin, QTime(14, 0), 30);
    desk.remove(other, admin, QTime(14, 10));
    const DayClose reprinted = closeOf(desk.env.db, closed);
    QCOMPARE(reprinted.netTotal(), Money::fromYuan(65)); // the stored close as it was
    QCOMPARE(reprinted.receipts, qint64(2));
    const DayClose adjusted = closeOf(desk.env.db, openShiftOf(desk, admin));
    QCOMPARE(adjusted.edits.size(), qsizetype(1));
    QCOMPARE(adjusted.deletions.size(), qsizetype(1));
    QCOMPARE(adjusted.netTotal(), Money::fromYuan(-35));
    // The receipt stays the closed shift's.
    QCOMPARE(desk.env.value(QStringLiteral("SELECT 班次 FROM jimian")).toLongLong(), closed.id);
    QCOMPARE(closed.expected + adjusted.netTotal(),
        Money::fromUnits(
            desk.env.value(QStringLiteral("SELECT sum(合计) FROM jimian")).toLongLong()));
}

void tst_Shifts::reopenedCloseRunsOn()
{
    CashDesk desk;
    ShiftBook shifts(desk.env.db);
    desk.take(jia, QTime(9, 0), 35);
    const Shift closed = closeShift(desk, jia, QTime(12, 0), 30);
    QCOMPARE(shifts.lastClose(jia).value()->id, closed.id);
    QVERIFY(
        !shifts.reopen(closed, QStringLiteral("漏收一张"), admin, desk.env.clock.now()).failed());
    const Shift reopened = openShiftOf(desk, jia);
    QCOMPARE(reopened.id, closed.id);
    QCOMPARE(reopened.number, 1);
    const QString note
        = desk.env.value(QStringLiteral("SELECT 说明 FROM CaoZuoJiLu WHERE 操作 = '重开'"))
              .toString();
    QVERIFY2(note.contains(QStringLiteral("漏收一张"))
            && note.contains(QStringLiteral("实点现金 30.00")),
        qPrintable(note));
    // It runs on: a receipt taken now is in it, and its close counts both.
    const ChargeRecord later = desk.take(jia, QTime(12, 30), 5);
    QCOMPARE(later.shiftId, closed.id);
    const Shift again = closeShift(desk, jia, QTime(13, 0));
    QCOMPARE(again.id, closed.id);
    QCOMPARE(again.expected, Money::fromYuan(40));
    // Once the operator's next shift has begun, the close before it stays.
    desk.take(jia, QTime(14, 0), 1);
    const DbError refused
        = shifts.reopen(again, QStringLiteral("再开"), admin, desk.env.clock.now());
    QVERIFY(refused.failed());
    QVERIFY(openShiftOf(desk, jia).id != closed.id);
}

void tst_Shifts::desksSavingWhileClosing_data()
{
    QTest::addColumn<int>("seed");
    QTest::newRow("seed 1") << 1;
    QTest::newRow("seed 2") << 2;
}

// Two desks on one database: at one a cashier takes, changes and deletes receipts; at the
// other a 管理员 closes the cashier's shift at random moments, changes and deletes the
// cashier's receipts and takes some. Afterwards every receipt is in exactly one shift, every
// stored close still reads as it was stored, and the closes with the open shifts account
// for every yuan stored.
void tst_Shifts::desksSavingWhileClosing()
{
    QFETCH(int, seed);
    CashDesk desk; // the database, and the checks at the end
    constexpr int rounds = 150;
    QStringList failures;
    std::mutex failed;
    const auto fail = [&](const QString& why) {
        std::lock_guard lock(failed);
        failures << why;
    };
    const auto run = [&](int deskNumber, const QString& operatorName) {
        Database db;
        if (db.open(desk.env.location()).failed())
            return fail(QStringLiteral("no connection"));
        QTemporaryDir folder;
        SettingsStore settings(folder.path());
        FixedClock clock(QDateTime(QDate(2008, 3, 15), QTime(8, 0)).addSecs(deskNumber));
        ReceiptCounter counter(settings, clock);
        counter.load();
        ChargeTable table(db);
        ChargeSaver saver(table, counter);
        QRandomGenerator random(quint32(seed * 10 + deskNumber));
        for (int round = 0; round < rounds; ++round) {
            clock.advanceSeconds(7);
            const int choice = int(random.bounded(10));
            // The cashier's receipts, one picked at random (either desk may change them).
            const auto picked
                = db.firstRow(QStringLiteral("SELECT rowid FROM jimian WHERE 收费员 = ? "
                                             "ORDER BY rowid LIMIT 1 OFFSET ?"),
                    { jia, qint64(random.bounded(8)) });
            const std::optional<qint64> row = !picked.failed() && *picked
                ? std::optional((*picked)->value(0).toLongLong())
                : std::nullopt;
            const bool closes = operatorName == admin && choice < 3;
            if (closes) {
                const auto open = ShiftBook(db).openShift(jia);
                if (open.failed() || !*open)
                    continue;
                const auto read = DayCloseReader(db).readShift(**open);
                if (read.failed())
                    return fail(read.error().text);
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(2)); // the figure is asked about
                ShiftClose::Outcome outcome = ShiftClose::close(
                    db, **open, read->netTotal(), read->netTotal(), admin, clock.now());
                if (outcome.changedExpected) // a save came between: close on the new figure
                    outcome = ShiftClose::close(db, **open, *outcome.changedExpected,
                        *outcome.changedExpected, admin, clock.now());
                if (outcome.error.failed()
                    && !outcome.error.text.contains(QStringLiteral("已在别处")))
                    return fail(outcome.error.text);
            } else if (choice < 6 || !row) {
                ChargeRecord record;
                record.number = counter.number();
                record.name = operatorName;
                record.chargedAt = clock.now();
                record.amounts[0] = record.total = Money::fromYuan(1 + random.bounded(100));
                record.saveToken = ChargeSaver::newSaveToken();
                const auto outcome = saver.save(record, ChargeSaver::Route::Save, operatorName);
                if (outcome.error.failed())
                    return fail(outcome.error.text);
            } else if (choice < 8) {
                const auto stored = table.byRowId(*row);
                if (stored.failed())
                    return fail(stored.error().text);
                if (!*stored)
                    continue; // deleted meanwhile
                ChargeRecord record = **stored;
                record.chargedAt = clock.now();
                record.amounts[0] = record.total = Money::fromYuan(1 + random.bounded(100));
                const auto outcome = saver.saveEdit(
                    record, **stored, ChargeSaver::Route::ConfirmEdit, operatorName);
                if (outcome.error.failed())
                    return fail(outcome.error.text);
            } else {
                ChargeNavigator navigator(table);
                if (navigator.moveTo(*row).failed())
                    continue;
                if (const DbError error = navigator.removeCurrent(operatorName, clock.now());
                    error.failed())
                    return fail(error.text);
            }
        }
    };
    std::thread cashier(run, 1, jia);
    std::thread manager(run, 2, admin);
    cashier.join();
    manager.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));

    Database& db = desk.env.db;
    QCOMPARE(desk.env
                 .value(QStringLiteral("SELECT count(*) FROM jimian WHERE 班次 IS NULL "
                                       "OR 班次 NOT IN (SELECT 编号 FROM BanCi)"))
                 .toLongLong(),
        qint64(0));
    QVERIFY(desk.env.value(QStringLiteral("SELECT count(*) FROM BanCi WHERE 结账时间 IS NOT NULL"))
                .toLongLong()
        > 0);
    Money accounted;
    Query shifts = db.query(QStringLiteral("SELECT 编号 FROM BanCi"));
    QList<qint64> ids;
    while (shifts.next())
        ids << shifts.int64(0);
    for (const qint64 id : std::as_const(ids)) {
        const Shift shift = ShiftBook(db).byId(id).value().value();
        const DayClose close = closeOf(db, shift);
        if (shift.closed)
            QCOMPARE(close.netTotal(), shift.expected); // nothing came into it after its close
        accounted += close.netTotal();
    }
    QCOMPARE(accounted.units(),
        desk.env.value(QStringLiteral("SELECT coalesce(sum(合计), 0) FROM jimian")).toLongLong());
}

QTEST_MAIN(tst_Shifts)
#include "tst_Shifts.moc"
