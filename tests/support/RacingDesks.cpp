/*
 * Covers both sides of the race. runIfDesk turns a test program into one desk process that saves
 * charges through ChargeSaver, and race starts several such processes, holds them at a ready
 * handshake, releases them together, then reads the table back. The desk and the checker agree
 * only through nameOf and vaccineOf, so a row's name is enough to work out the amounts it must
 * hold. Desks talk to the parent over stdin and stdout: "ready", then "go", then "renumbered N" or
 * "failed ...".
 */
#include "RacingDesks.h"

#include "ChargeSaver.h"
#include "ChargeTable.h"
#include "Database.h"
#include "FeeCategories.h"
#include "FixedClock.h"
#include "ReceiptCounter.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace RacingDesks {

namespace {

// What desk d saves as its i-th charge: its name says whose it is, its amounts follow from
// the name, so a charge that is not whole shows.
QString nameOf(int desk, int charge)
{
    return QStringLiteral("desk%1-%2").arg(desk).arg(charge);
}

Money vaccineOf(int desk, int charge)
{
    // Desk 2's charge 7 is 2000007 units: the desk sits in the millions and the charge in the
    // units, so amounts stay distinct while charges stay below a million.
    return Money::fromUnits(qint64(desk) * 1'000'000 + charge);
}

const Money immunisation = Money::fromUnits(5000);

int runDesk(const QString& location, const QString& settingsFolder, int desk, int charges)
{
    Database db;
    if (const DbError error = db.open(location); error.failed()) {
        std::printf("failed %s\n", qPrintable(error.text));
        return 3;
    }
    // Each desk has its own settings folder, and so its own receipt counter.
    SettingsStore settings(settingsFolder);
    // Every desk on the same day, its counter at 0: the numbers collide from the start.
    FixedClock clock(QDateTime(QDate(2008, 3, 15), QTime(10, 0)));
    ReceiptCounter counter(settings, clock);
    counter.load();
    ChargeTable table(db);
    ChargeSaver saver(table, counter);
    // The parent waits for this line; flushing sends it now, since stdout to a pipe is buffered.
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    // Blocks until the parent writes go, so every desk starts saving at nearly the same moment.
    std::getline(std::cin, go);

    qint64 renumbered = 0;
    for (int i = 0; i < charges; ++i) {
        ChargeRecord record;
        // The callback passed to save below adds one to renumbered each time it is called; that
        // total is what the parent receives.
        record.number = counter.number();
        record.name = nameOf(desk, i);
        record.chargedAt = clock.now();
        record.amounts[0] = vaccineOf(desk, i);
        record.amounts[1] = immunisation;
        record.total = vaccineOf(desk, i) + immunisation;
        record.saveToken = ChargeSaver::newSaveToken();
        const auto outcome = saver.save(record, ChargeSaver::Route::Save,
            QStringLiteral("desk%1").arg(desk), [&](const QString&) { ++renumbered; });
        if (outcome.error.failed()) {
            std::printf("failed %s\n", qPrintable(outcome.error.text));
            // A failed save ends the desk with exit code 4; a failed open ends it with 3.
            return 4;
        }
    }
    // This line is the parent's only record of the desk's renumbering.
    std::printf("renumbered %lld\n", static_cast<long long>(renumbered));
    return 0;
}

void check(Database& db, int desks, int charges, Outcome& outcome)
{
    QString amounts;
    // Builds "+coalesce(f, 0)" for each fee field, so column 5 is 0 plus the sum of all fee
    // fields, with NULL counted as 0.
    for (const QString& field : FeeCategories::fields())
        amounts += QStringLiteral("+coalesce(%1, 0)").arg(field);
    Query rows = db.query(
        QStringLiteral("SELECT 单号, 姓名, 疫苗款, 计免金, 合计, 0%1 FROM jimian").arg(amounts));
    QSet<qint64> numbers;
    QHash<QString, int> names;
    static const QRegularExpression deskName(QStringLiteral("^desk(\\d+)-(\\d+)$"));
    while (rows.next()) {
        ++outcome.stored;
        // The second and each later row with the same number adds one.
        if (numbers.contains(rows.int64(0)))
            ++outcome.duplicateNumbers;
        numbers.insert(rows.int64(0));
        const QString name = rows.text(1);
        ++names[name];
        const auto match = deskName.match(name);
        // A name that does not fit deskN-M has no expected amounts and counts as broken.
        const Money vaccine = match.hasMatch()
            ? vaccineOf(match.captured(1).toInt(), match.captured(2).toInt())
            : Money();
        // A row is broken if its vaccine, immunisation or total column differs from what its name
        // implies, or if the sum of its fee fields differs from its total.
        if (!match.hasMatch() || rows.int64(2) != vaccine.units()
            || rows.int64(3) != immunisation.units()
            || rows.int64(4) != (vaccine + immunisation).units() || rows.int64(5) != rows.int64(4))
            ++outcome.broken;
    }
    if (rows.error().failed())
        outcome.failure = rows.error().text;
    // Every expected name is looked up: a missing one counts as lost, and each extra copy adds one
    // to storedTwice.
    for (int desk = 0; desk < desks; ++desk) {
        for (int i = 0; i < charges; ++i) {
            const int found = names.value(nameOf(desk, i));
            if (found == 0)
                ++outcome.lost;
            else if (found > 1)
                outcome.storedTwice += found - 1;
        }
    }
}

} // namespace

int runIfDesk(int argc, char* argv[])
{
    // Exactly five arguments after the program name, the first being the switch; anything else
    // leaves the program to run as usual.
    if (argc != 6 || qstrcmp(argv[1], deskSwitch) != 0)
        return -1;
    // The application object lives only for the desk's run; runDesk's return value becomes the
    // exit code.
    QCoreApplication app(argc, argv);
    return runDesk(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
        QString::fromLatin1(argv[4]).toInt(), QString::fromLatin1(argv[5]).toInt());
}

Outcome race(const QString& program, const QString& location, const QString& workFolder, int desks,
    int charges)
{
    Outcome outcome;
    outcome.expected = qint64(desks) * charges;
    std::vector<std::unique_ptr<QProcess>> running;
    for (int desk = 0; desk < desks; ++desk) {
        auto process = std::make_unique<QProcess>();
        // Desk errors go to the parent's stderr, which keeps stdout for the protocol lines.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program,
            { QString::fromLatin1(deskSwitch), location,
                QDir(workFolder).filePath(QStringLiteral("desk%1").arg(desk)),
                QString::number(desk), QString::number(charges) });
        running.push_back(std::move(process));
    }
    // Every desk ready before any starts: they all save at once.
    for (auto& process : running) {
        // Waits up to 30 seconds per read for a whole line; anything other than ready, such as a
        // failed open, ends the race before any desk is released.
        while (!process->canReadLine() && process->waitForReadyRead(30000)) { }
        const QByteArray line = process->readLine().trimmed();
        if (line != "ready") {
            outcome.failure = QString::fromUtf8(line);
            return outcome;
        }
    }
    // Timing starts at the release, so start-up and the handshake are not counted.
    QElapsedTimer clock;
    clock.start();
    for (auto& process : running)
        process->write("go\n");
    bool allDone = true;
    for (auto& process : running) {
        // allDone is checked last, so every process is still waited on after one has failed.
        allDone = process->waitForFinished(600000) && process->exitStatus() == QProcess::NormalExit
            && process->exitCode() == 0 && allDone;
        const QString said = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
        // mid(11) skips "renumbered" and its space; the first desk that says anything else
        // supplies the failure text.
        if (said.startsWith(QStringLiteral("renumbered ")))
            outcome.renumbered += said.mid(11).toLongLong();
        else if (outcome.failure.isEmpty())
            outcome.failure = said;
    }
    outcome.seconds = double(clock.elapsed()) / 1000;
    outcome.started = allDone;

    // A fresh connection reads the result after every desk has finished.
    Database db;
    if (const DbError error = db.open(location); error.failed())
        outcome.failure = error.text;
    else
        check(db, desks, charges, outcome);
    return outcome;
}

} // namespace RacingDesks
