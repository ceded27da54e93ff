// bench-startup FOLDER...: start-up time from process start to the main window drawn,
// for each folder holding a JiMian.dat, beside the engine's own time for the SQL that
// start-up runs (open, System row, operator list) through the SQLite C API.
//
// Each figure is the median of repeated runs of a fresh process that goes through the
// program's own start-up sequence, with its settings in a temporary folder.
#include "AppContext.h"
#include "Clock.h"
#include "Database.h"
#include "DialogPrompter.h"
#include "ProcessHeap.h"
#include "ProgramWindows.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"
#include "StartupSequence.h"
#include "UiFonts.h"
#include "fMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

namespace {

qint64 monotonicMicroseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// Prints the moment of the main window's first paint and ends the process.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QTimer::singleShot(0, [] {
                printf("%lld\n", static_cast<long long>(monotonicMicroseconds()));
                fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }
};

int runChild(int argc, char* argv[], const QString& folder)
{
    ProcessHeap::keepFreedMemory(); // as the program does
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jimian"));
    UiFonts::install();
    QTemporaryDir settingsFolder;
    Database db;
    SettingsStore settings(settingsFolder.path());
    SystemClock clock;
    DialogPrompter prompter(QStringLiteral("Morvane"));
    SilentSoundPlayer sound;
    AppContext ctx(db, settings, clock, prompter, sound, folder);
    ProgramWindows windows(ctx);
    StartupSequence startup(ctx);
    FirstPaint firstPaint;
    QObject::connect(&startup, &StartupSequence::mainWindowShown,
        [&] { startup.mainWindow()->installEventFilter(&firstPaint); });
    if (!startup.start())
        return 1;
    return app.exec();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The start-up SQL through the C API, in milliseconds.
double engineStartup(const QString& path, int runs)
{
    std::vector<double> times;
    const QByteArray file = QFile::encodeName(path);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db,
            "SELECT count(*) FROM sqlite_master; PRAGMA journal_mode=WAL; "
            "PRAGMA synchronous=FULL; SELECT * FROM System; "
            "SELECT Name FROM Sysuser ORDER BY rowid;",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--child"))
        return runChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList folders = app.arguments().mid(1);
    if (folders.isEmpty()) {
        QTextStream(stderr) << "usage: bench-startup FOLDER... (each holding a JiMian.dat)\n";
        return 2;
    }
    const int runs = 15;
    out << "start-up to the main window drawn (median of " << runs << " processes)\n";
    for (const QString& folder : folders) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (!env.contains(QStringLiteral("DISPLAY")))
                env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            child.setProcessEnvironment(env);
            const qint64 started = monotonicMicroseconds();
            child.start(app.applicationFilePath(), { QStringLiteral("--child"), folder });
            if (!child.waitForFinished(30000) || child.exitCode() != 0) {
                QTextStream(stderr) << "start-up failed in " << folder << ": "
                                    << child.readAllStandardError() << '\n';
                return 1;
            }
            const qint64 shown = child.readAllStandardOutput().trimmed().toLongLong();
            times.push_back((shown - started) / 1000.0);
        }
        const double engine = engineStartup(folder + QStringLiteral("/JiMian.dat"), 200);
        out << QStringLiteral("  %1: program %2 ms, engine %3 ms\n")
                   .arg(folder)
                   .arg(median(times), 0, 'f', 1)
                   .arg(engine, 0, 'f', 3);
        out.flush();
    }
    return 0;
}
