// A save is one atomic, durable write: a program killed in the middle of saving leaves
// neither a damaged database nor a half-written charge. The test kills a process that saves
// charges as fast as it can, again and again, and checks the file after each kill.
#include "ChargeTable.h"
#include "Clock.h"
#include "ReceiptWriter.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

// The child: saves charges until it is killed.
int saveForever(const QString& folder, const QString& location)
{
    Database db;
    if (db.open(location).failed())
        return 3;
    SettingsStore settings(folder + QStringLiteral("/settings"));
    SystemClock clock;
    ReceiptCounter counter(settings, clock);
    counter.load();
    ChargeTable table(db);
    printf("ready\n");
    fflush(stdout);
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
        if (writeNewCharge(table, counter, record, {}).failed())
            return 4;
        counter.advance();
    }
}

} // namespace

class tst_CrashSafety : public QObject {
    Q_OBJECT

private slots:
    void killedWhileSaving();
};

void tst_CrashSafety::killedWhileSaving()
{
    TestEnvironment env(false);
    qint64 before = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--save-forever"), env.folder(), env.location() });
        QVERIFY(child.waitForReadyRead(10000));
        QTest::qWait(30 + QRandomGenerator::global()->bounded(120));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QVERIFY(!env.db.open(env.location()).failed());
        if (!CoreTestEnvironment::onServer())
            QCOMPARE(env.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                QStringLiteral("ok"));
        const qint64 rows = env.value(QStringLiteral("SELECT count(*) FROM jimian")).toLongLong();
        QVERIFY2(rows > before, "every round saves something");
        before = rows;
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
        env.db.close();
    }
}

int main(int argc, char* argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--save-forever") == 0) {
        QCoreApplication app(argc, argv);
        return saveForever(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    tst_CrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CrashSafety.moc"
