// bench-desks [ADDRESS]: four desks store 10,000 charges at once into one database, each
// with its own receipt counter, all counters starting at the same number, and the result
// is checked: charges lost, stored twice, numbers held twice, charges not whole. ADDRESS is
// a server database made by jimian-initdb (postgresql://…); without it, a new JiMian.dat.
#include "DatabaseCreator.h"
#include "RacingDesks.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (const int desk = RacingDesks::runIfDesk(argc, argv); desk >= 0)
        return desk;
    QCoreApplication app(argc, argv);
    constexpr int desks = 4;
    constexpr int charges = 2500; // each
    QTemporaryDir scratch;
    QString location = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (location.isEmpty()) {
        location = scratch.filePath(QStringLiteral("JiMian.dat"));
        if (const QString error = DatabaseCreator::create(location); !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    const RacingDesks::Outcome outcome = RacingDesks::race(
        QCoreApplication::applicationFilePath(), location, scratch.path(), desks, charges);
    std::printf("%s\n%d desks, %lld charges in %.1f s (%.0f a second): stored %lld, lost %lld, "
                "stored twice %lld, duplicate numbers %lld, not whole %lld; numbers found taken "
                "and stepped over: %lld\n",
        qPrintable(location), desks, static_cast<long long>(outcome.expected), outcome.seconds,
        double(outcome.expected) / outcome.seconds, static_cast<long long>(outcome.stored),
        static_cast<long long>(outcome.lost), static_cast<long long>(outcome.storedTwice),
        static_cast<long long>(outcome.duplicateNumbers), static_cast<long long>(outcome.broken),
        static_cast<long long>(outcome.renumbered));
    if (!outcome.failure.isEmpty())
        std::printf("failed: %s\n", qPrintable(outcome.failure));
    const bool sound = outcome.started && outcome.failure.isEmpty()
        && outcome.stored == outcome.expected && outcome.lost == 0 && outcome.storedTwice == 0
        && outcome.duplicateNumbers == 0 && outcome.broken == 0;
    return sound ? 0 : 1;
}
