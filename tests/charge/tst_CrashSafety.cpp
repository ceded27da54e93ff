// A save, an edit, a delete or a shift's close is one atomic, durable write together with its
// row of the trail: a program killed in the middle leaves neither a damaged file, nor a
// half-written charge, nor a change without its trail row or a trail row without its change,
// nor a close without its figure. The test kills a process that changes charges (and closes
// its shift now and then) as fast as it can, again and again, and checks after each kill.
#include "ChargeNavigator.h"
#include "ChargeSaver.h"
#include "ChargeTable.h"
#include "Clock.h"
#include "DayCloseReader.h"
#include "SettingsStore.h"
#include "ShiftClose.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <limits>

namespace {

// The child: saves charges until it is killed; every third is edited, every fifth deleted,
// and its shift closed after every seventh.
int changeForever(const QString& folder, const QString& location)
{
    Database db;
    if (db.open(location).failed())
        return 3;
    SettingsStore settings(folder + QStringLiteral("/settings"));
    SystemClock clock;
    ReceiptCounter counter(settings, clock);
    counter.load();
    ChargeTable table(db);
    ChargeSaver saver(table, counter);
    ChargeNavigator navigator(table);
    const QString operatorName = QStringLiteral("O'Brien");
    for (int i = 0;; ++i) {
        ChargeRecord record;
        record.number = counter.number();
        record.name = QStringLiteral("儿童%1").arg(i);
        Money total;
        for (int c = 0; c < 15; ++c) {
            record.amounts[size_t(c)] = Money::fromUnits(qint64(i % 97 + c) * 500);
            total += *record.amounts[size_t(c)];
        }
        record.total = total;
        record.chargedAt = clock.now();
        if (saver.save(record, ChargeSaver::Route::Save, operatorName).error.failed())
            return 4;
        if (i % 3 == 0) {
            record.amounts[0] = *record.amounts[0] + Money::fromYuan(2);
            record.total = *record.total + Money::fromYuan(2);
            if (saver.save(record, ChargeSaver::Route::ConfirmEdit, operatorName).error.failed())
                return 5;
        }
        if (i % 5 == 0
            && (navigator.moveTo(record.rowId).failed()
                || navigator.removeCurrent(operatorName, clock.now()).failed()))
            return 6;
        if (i % 7 == 6) {
            const auto open = ShiftBook(db).openShift(operatorName);
            if (open.failed() || !*open)
                return 7;
            const auto read = DayCloseReader(db).readShift(**open);
            if (read.failed()
                || ShiftClose::close(db, **open, read->netTotal(), read->netTotal(), operatorName,
                    clock.now())
                       .error.failed())
                return 8;
        }
        if (i == 0) { // the kill comes after the first change, however busy the machine
            printf("ready\n");
            fflush(stdout);
        }
    }
}

} // namespace

class tst_CrashSafety : public QObject {
    Q_OBJECT

private slots:
    void killedWhileChanging();
};

void tst_CrashSafety::killedWhileChanging()
{
    TestEnvironment env(false);
    // The moments of the kills are drawn at random; MORVANE_CRASH_SEED repeats a run.
    bool seeded = false;
    int seed = qEnvironmentVariableIntValue("MORVANE_CRASH_SEED", &seeded);
    if (!seeded)
        seed = QRandomGenerator::global()->bounded(std::numeric_limits<int>::max());
    QRandomGenerator random { quint32(seed) };
    qInfo("kills at random moments: MORVANE_CRASH_SEED=%d repeats them", seed);
    qint64 before = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--change-forever"), env.folder(), env.location() });
        QVERIFY(child.waitForReadyRead(10000));
        QTest::qWait(30 + int(random.bounded(120)));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QVERIFY(!env.db.open(env.location()).failed());
        if (!CoreTestEnvironment::onServer())
            QCOMPARE(env.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                QStringLiteral("ok"));
        const qint64 trail
            = env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu")).toLongLong();
        QVERIFY2(trail > before, "every round changes something");
        before = trail;
        const qint64 rows = env.value(QStringLiteral("SELECT count(*) FROM jimian")).toLongLong();
        // Every charge is whole: its total is the sum of its fifteen amounts.
        QCOMPARE(
            env
                .value(QStringLiteral(
                    "SELECT count(*) FROM jimian WHERE 合计 IS NULL OR 合计 <> "
                    "疫苗款+计免金+妇幼金+"
                    "接种证+出生证明+其它+Item1+Item2+Item3+Item4+Item5+Item6+Item7+Item8+Item9"))
                .toLongLong(),
            0);
        QCOMPARE(
            env.value(QStringLiteral("SELECT sum(rows) FROM jimian_blocks")).toLongLong(), rows);
        QCOMPARE(env.value(QStringLiteral("SELECT count(DISTINCT 单号) FROM jimian")).toLongLong(),
            rows);
        // Charges saved less charges deleted is what the table holds.
        QCOMPARE(env.value(QStringLiteral("SELECT (SELECT count(*) FROM CaoZuoJiLu WHERE 操作 = "
                                          "'新增') - (SELECT count(*) FROM CaoZuoJiLu WHERE 操作 "
                                          "= '删除')"))
                     .toLongLong(),
            rows);
        // Each charge stands as the last trail row of its number left it, and the last row
        // of every number no longer in the table is its deletion.
        const QString last = QStringLiteral(
            "FROM CaoZuoJiLu t WHERE t.rowid = (SELECT max(rowid) FROM CaoZuoJiLu u "
            "WHERE u.单号 = t.单号)");
        QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian j WHERE NOT EXISTS "
                                          "(SELECT 1 %1 AND t.单号 = j.单号 AND t.操作 <> '删除' "
                                          "AND t.疫苗款 = j.疫苗款 AND t.合计 = j.合计 "
                                          "AND t.姓名 = j.姓名)")
                               .arg(last))
                     .toLongLong(),
            0);
        QCOMPARE(env.value(QStringLiteral("SELECT count(*) %1 AND t.操作 = '删除' AND EXISTS "
                                          "(SELECT 1 FROM jimian j WHERE j.单号 = t.单号)")
                               .arg(last))
                     .toLongLong(),
            0);
        // Every close is whole: its trail row, and its figure that of what carries its shift.
        QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM BanCi WHERE 结账时间 IS NOT NULL"))
                     .toLongLong(),
            env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 操作 = '结账'"))
                .toLongLong());
        QCOMPARE(env.value(QStringLiteral(
                               "SELECT count(*) FROM BanCi AS b WHERE 结账时间 IS NOT NULL AND "
                               "应有现金 <> (SELECT coalesce(sum(coalesce(合计, 0) - coalesce(原合计, "
                               "0)), 0) FROM CaoZuoJiLu AS t WHERE t.班次 = b.编号 "
                               "AND t.操作 IN ('新增', '修改', '删除'))"))
                     .toLongLong(),
            0);
        QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian WHERE 班次 IS NULL"))
                     .toLongLong(),
            0);
        env.db.close();
    }
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--change-forever") == 0)
        return changeForever(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    tst_CrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CrashSafety.moc"
