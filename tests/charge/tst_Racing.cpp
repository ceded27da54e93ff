// Desks racing for receipt numbers in one database: each desk keeps its own counter, all
// start at the same number, and a number another desk took first is stepped over. No
// charge is lost, none is stored twice, no number is held twice, every charge is whole.
#include "CoreTestEnvironment.h"
#include "RacingDesks.h"

#include <QCoreApplication>
#include <QTest>

class tst_Racing : public QObject {
    Q_OBJECT

private slots:
    void desksSavingAtOnce_data();
    void desksSavingAtOnce();
};

void tst_Racing::desksSavingAtOnce_data()
{
    QTest::addColumn<int>("desks");
    QTest::addColumn<int>("charges"); // each
    QTest::newRow("two desks") << 2 << 150;
    QTest::newRow("three desks") << 3 << 100;
    QTest::newRow("four desks") << 4 << 80;
}

void tst_Racing::desksSavingAtOnce()
{
    QFETCH(int, desks);
    QFETCH(int, charges);
    CoreTestEnvironment env(false);
    const RacingDesks::Outcome outcome = RacingDesks::race(
        QCoreApplication::applicationFilePath(), env.location(), env.folder(), desks, charges);
    QVERIFY2(outcome.started && outcome.failure.isEmpty(), qPrintable(outcome.failure));
    QCOMPARE(outcome.stored, outcome.expected);
    QCOMPARE(outcome.lost, 0);
    QCOMPARE(outcome.storedTwice, 0);
    QCOMPARE(outcome.duplicateNumbers, 0);
    QCOMPARE(outcome.broken, 0);
    // The desks did meet: numbers were taken under their feet and stepped over.
    QVERIFY(outcome.renumbered > 0);
    // Kept by the database as the desks wrote: the navigator's count and the day's total.
    QVERIFY(!env.db.open(env.location()).failed());
    QCOMPARE(env.value(QStringLiteral("SELECT sum(rows) FROM jimian_blocks")).toLongLong(),
        outcome.expected);
    QCOMPARE(env.value(QStringLiteral("SELECT receipts FROM jimian_days")).toLongLong(),
        outcome.expected);
}

int main(int argc, char* argv[])
{
    if (const int desk = RacingDesks::runIfDesk(argc, argv); desk >= 0)
        return desk;
    QCoreApplication app(argc, argv);
    tst_Racing test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Racing.moc"
