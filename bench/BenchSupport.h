#pragma once

#include "Database.h"
#include "SchemaSteps.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sqlite3.h>

// A figure of the process's memory from /proc/self/status ("VmRSS:", "VmHWM:"), in kB.
inline long residentKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(strlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The folder of a benchmark's JiMian.dat, named on the command line after the benchmark
// library's own flags; empty (and the usage said) when there is none.
inline QString benchFolder(int argc, char* argv[], const char* program, const char* holding)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s [benchmark flags] FOLDER (holding %s)\n", program, holding);
        return {};
    }
    return QString::fromLocal8Bit(argv[1]);
}

// Opens the folder's JiMian.dat twice: for the program (brought up to date, as the program
// does at start-up) and for the engine's own statements. False (and said) when it cannot.
inline bool openBenchDatabase(
    Database& db, sqlite3** engine, const QString& folder, int engineFlags)
{
    const QString path = folder + QStringLiteral("/JiMian.dat");
    if (db.open(path).failed() || SchemaSteps::applyPending(db).failed()) {
        fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return false;
    }
    return sqlite3_open_v2(QFile::encodeName(path).constData(), engine, engineFlags, nullptr)
        == SQLITE_OK;
}
