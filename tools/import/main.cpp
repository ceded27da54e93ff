// jimian-import: brings a clinic's receipts over from the Access JiMian.dat it kept them in,
// into a new JiMian.dat or a database server.
#include "AccessImport.h"
#include "ImportSpeed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <csignal>

namespace {

// The signal handler only writes this flag; the progress callback reads it and returns false once
// it is set.
volatile std::sig_atomic_t interrupted = 0;

void interrupt(int)
{
    interrupted = 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    AccessImport::Options options;
    // The operator is USER, else LOGNAME, else the tool's own name; --operator overrides all
    // three.
    options.operatorName = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    if (options.operatorName.isEmpty())
        options.operatorName = QStringLiteral("jimian-import");
    QStringList paths;
    bool usable = true;
    // Parsing stops at the first unknown dash argument, or at --operator with nothing after it;
    // the usage text then shows.
    while (usable && !args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QStringLiteral("--ignore-lock"))
            options.ignoreLockFile = true;
        else if (arg == QStringLiteral("--operator") && !args.isEmpty())
            options.operatorName = args.takeFirst();
        else if (!arg.startsWith(u'-'))
            paths << arg;
        else
            usable = false;
    }
    QTextStream err(stderr);
    QTextStream out(stdout);
    if (!usable || paths.size() != 2) {
        err << "usage: jimian-import [--ignore-lock] [--operator NAME] SOURCE.dat TARGET\n"
               "Reads an Access (Jet) JiMian.dat and writes its receipts, catalogue, category\n"
               "names and switches, operators (passwords hashed) and list page set-ups into\n"
               "TARGET: a new JiMian.dat path (or one without receipts), or a server database\n"
               "postgresql://USER@HOST:PORT/NAME (its password from ~/.pgpass). All in one\n"
               "transaction, compared on both sides before it is kept. --ignore-lock imports\n"
               "although a lock file (.ldb) lies beside the source, left by a crash.\n";
        return 2;
    }
    // Handlers are installed only once the arguments are accepted; from then on SIGINT or SIGTERM
    // is reported through the progress callback instead of ending the process.
    std::signal(SIGINT, interrupt);
    std::signal(SIGTERM, interrupt);

    QElapsedTimer whole;
    whole.start();
    QElapsedTimer clock;
    clock.start();
    // Starting at -1000 makes the first report show at once.
    qint64 shownAt = -1000;
    ImportSpeed speed;
    int lineWidth = 0;
    // The line is redrawn at most every 250 ms, and always on the last step. Spaces pad over a
    // longer earlier line, e.g. a 30-character line after a 34-character one gets 4.
    const auto progress = [&](const AccessImport::Progress& step) {
        if (step.done == 0)
            clock.restart(); // the receipts begin: the speed is theirs
        speed.update(step.done, step.total, clock.elapsed());
        if (clock.elapsed() - shownAt >= 250 || step.done == step.total) {
            shownAt = clock.elapsed();
            const QString line = speed.text();
            err << '\r' << line << QString(std::max(0, lineWidth - int(line.size())), u' ')
                << Qt::flush;
            lineWidth = int(line.size());
        }
        return interrupted == 0;
    };
    AccessImport::Report report;
    const DbError error = AccessImport::runInto(paths.at(0), paths.at(1), options, report, progress);
    // Ends the progress line, so the report starts on a line of its own.
    if (lineWidth > 0)
        err << '\n';
    // The report goes to stdout even on failure; the error then follows on stderr with exit code
    // 1.
    for (const QString& line : report.lines())
        out << line << '\n';
    out << Qt::flush;
    if (error.failed()) {
        err << error.text << '\n';
        return 1;
    }
    out << QStringLiteral("导入完成，用时 %1 秒：每张表的行数和每个金额列的合计两边相同。\n")
               .arg(whole.elapsed() / 1000.0, 0, 'f', 1);
    return 0;
}
