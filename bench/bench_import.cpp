// The import of a clinic's Access JiMian.dat, timed beside mdb-export reading the same
// receipts to /dev/null, in one run:
//
//   bench-import ACCESS.dat SCRATCH-FOLDER [postgresql://USER@HOST/NAME]
//
// The receipts go into a new JiMian.dat in SCRATCH-FOLDER (replaced if there), and into
// the server database when an address is given (it must hold no receipts). Printed: wall
// and CPU time of each side, their ratio, and the process's anonymous memory as the
// receipts go over (the file's own pages, mapped by SQLite, are not the import's memory).
#include "AccessImport.h"
#include "BenchSupport.h"
#include "DatabaseFile.h"
#include "ProcessHeap.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <sys/resource.h>

namespace {

// Adds user and system time, seconds plus microseconds; RUSAGE_CHILDREN counts only children
// already waited for, so it is read after waitForFinished.
double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

Timing exportToNull(const QString& file)
{
    Timing timing;
    // Taking the children's time before the start and subtracting it after leaves only this
    // mdb-export's CPU.
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("mdb-export"),
        { QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), file, QStringLiteral("jimian") });
    // A wait that fails or a non-zero exit ends the whole run with mdb-export's error text.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("mdb-export failed: %s", process.readAllStandardError().constData());
    timing.wall = double(clock.elapsed()) / 1000;
    timing.cpu = cpuSeconds(RUSAGE_CHILDREN) - before;
    return timing;
}

Timing import(const QString& file, const QString& target, QTextStream& out)
{
    Timing timing;
    const double before = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    int nextQuarter = 1;
    // Stays -1 until a step reports at least one receipt done.
    long firstAnon = -1;
    long peakAnon = 0;
    AccessImport::Report report;
    const DbError error = AccessImport::runInto(file, target, {}, report,
        [&](const AccessImport::Progress& step) {
            // RssAnon leaves out the file pages SQLite maps, so only the import's own memory is
            // sampled.
            const long anon = residentKb("RssAnon:");
            peakAnon = std::max(peakAnon, anon);
            if (step.done > 0 && firstAnon < 0)
                firstAnon = anon;
            // With 1,000,000 receipts, a line prints once done reaches 250,000, then at 500,000
            // and so on; a step jumping past two marks prints only once.
            if (step.total > 0 && step.done * 4 >= step.total * nextQuarter) {
                out << QStringLiteral("  %1 %: %2 receipts, anonymous memory %3 kB\n")
                           .arg(nextQuarter * 25)
                           .arg(step.done)
                           .arg(anon)
                    << Qt::flush;
                ++nextQuarter;
            }
            return true;
        });
    // Time is taken before the error check, but a failed import ends the run through qFatal.
    timing.wall = double(clock.elapsed()) / 1000;
    timing.cpu = cpuSeconds(RUSAGE_SELF) - before;
    if (error.failed())
        qFatal("import failed: %s", qPrintable(error.text));
    out << QStringLiteral("  anonymous memory after the first stretch %1 kB, at most %2 kB; "
                          "peak resident (with the mapped file) %3 kB\n")
               .arg(firstAnon)
               .arg(peakAnon)
               .arg(residentKb("VmHWM:"));
    out << QStringLiteral("  %1 receipts, checked: %2\n")
               .arg(report.receipts)
               .arg(report.check.matches() ? QStringLiteral("相符") : QStringLiteral("不符"));
    return timing;
}

void compare(QTextStream& out, const QString& what, const Timing& reading, const Timing& timing)
{
    // Each ratio divides the import's time by mdb-export's, so 2.00 means twice as long.
    out << QStringLiteral("%1: wall %2 s (%3 × mdb-export), CPU %4 s (%5 × mdb-export)\n")
               .arg(what)
               .arg(timing.wall, 0, 'f', 1)
               .arg(timing.wall / reading.wall, 0, 'f', 2)
               .arg(timing.cpu, 0, 'f', 1)
               .arg(timing.cpu / reading.cpu, 0, 'f', 2)
        << Qt::flush;
}

} // namespace

int main(int argc, char* argv[])
{
    ProcessHeap::keepFreedMemory(); // as the program does
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    if (args.size() < 2 || args.size() > 3) {
        QTextStream(stderr) << "usage: bench-import ACCESS.dat SCRATCH-FOLDER [postgresql://USER@HOST/NAME]\n";
        return 2;
    }
    const QString source = args.at(0);
    QDir().mkpath(args.at(1));
    const QString file = QDir(args.at(1)).filePath(QStringLiteral("JiMian.dat"));
    // Removes any JiMian.dat left from an earlier run so the import always starts a new file.
    DatabaseFile::remove(file);

    // mdb-export runs first, alone, and its time is the baseline for both imports.
    const Timing reading = exportToNull(source);
    out << QStringLiteral("mdb-export jimian > /dev/null: wall %1 s, CPU %2 s\n")
               .arg(reading.wall, 0, 'f', 1)
               .arg(reading.cpu, 0, 'f', 1)
        << Qt::flush;
    out << "import into a new JiMian.dat:\n" << Qt::flush;
    compare(out, QStringLiteral("import (file)"), reading, import(source, file, out));
    if (args.size() == 3) {
        out << "import into the server database:\n" << Qt::flush;
        // The third argument is the server address; that database must hold no receipts.
        compare(out, QStringLiteral("import (server)"), reading, import(source, args.at(2), out));
    }
    return 0;
}
