#pragma once

#include "Database.h"
#include "SchemaSteps.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <climits>
#include <sqlite3.h>

// The engine's side of a benchmark: a statement prepared once on the engine's own
// connection, bound and stepped through the SQLite C API with nothing of the program
// around it.
struct EngineStatement {
    sqlite3_stmt* s = nullptr;

    EngineStatement(sqlite3* engine, const QString& sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(engine, utf8.constData(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr)
            != SQLITE_OK)
            fprintf(stderr, "%s: %s\n", utf8.constData(), sqlite3_errmsg(engine));
    }
    ~EngineStatement() { sqlite3_finalize(s); }
    EngineStatement(const EngineStatement&) = delete;
    EngineStatement& operator=(const EngineStatement&) = delete;

    EngineStatement& text(int index, const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(s, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    EngineStatement& number(int index, qint64 value)
    {
        sqlite3_bind_int64(s, index, value);
        return *this;
    }
    // Every row (up to `limit`), every column read, as the program reads them.
    qint64 readAll(int limit = INT_MAX);
};

// Steps a statement through up to `limit` rows, reads every column of each as the program
// does (texts as their bytes, numbers as numbers), and resets it. The checksum keeps the
// reads from being optimised away.
inline qint64 readRows(sqlite3_stmt* s, int limit = INT_MAX)
{
    qint64 checksum = 0;
    for (int row = 0; row < limit && sqlite3_step(s) == SQLITE_ROW; ++row) {
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            if (sqlite3_column_type(s, i) == SQLITE_TEXT)
                checksum += sqlite3_column_bytes16(s, i);
            else
                checksum += sqlite3_column_int64(s, i);
        }
    }
    sqlite3_reset(s);
    return checksum;
}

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

inline qint64 EngineStatement::readAll(int limit)
{
    return readRows(s, limit);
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
