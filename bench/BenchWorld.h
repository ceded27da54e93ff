#pragma once

#include "AppContext.h"
#include "Clock.h"
#include "Database.h"
#include "ListWindows.h"
#include "QuietPrompter.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

// What every benchmark of the program's records and windows works on: the database at a
// location (a folder holding a JiMian.dat, or a postgresql:// address), the program's
// context around it, the engine's own connection for the best plans written by hand, and
// the facts of the data the cases ask for (a receipt in the middle, the busiest day …).
struct BenchWorld {
    QString location;
    bool server = false;
    QTemporaryDir scratch;
    Database db;
    SettingsStore settings { scratch.filePath(QStringLiteral("settings")) };
    SystemClock clock;
    QuietPrompter prompter;
    SilentSoundPlayer sound;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<ListWindows> lists; // the one list viewer
    sqlite3* engine = nullptr; // the file's own connection
    pg_conn* serverConnection = nullptr; // libpq's connection to the server

    qint64 receipts = 0;
    qint64 lastRowAtStart = 0;
    QString columns; // the charge list's columns, as the list reads them
    // The receipt in the middle of the row order, and in the middle of the date order.
    qint64 middleRow = 0;
    qint64 middleNumber = 0;
    QString middleName;
    QString listMiddleMoment;
    qint64 listMiddleRow = 0;
    // The row whose page follows is the list's last (the 101st oldest).
    QString lastPageMoment;
    qint64 lastPageRow = 0;
    // What 定位 and the query window are asked for besides the middle receipt.
    QString commonPrefix; // the middle name's surname and *: thousands of matches
    QString rarePrefix; // its first two characters and *
    QString leadingWildcard; // * and its last character
    QString missingName = QStringLiteral("无此人甲乙");
    qint64 missingNumber = 999999999999;
    QString oneCharacter = QStringLiteral("李");
    QString twoCharacters;
    QString numberFragment = QStringLiteral("803");
    QDate firstDay;
    QDate lastDay;
    QDate busiestDay; // the day with the most receipts
    QString busiestOperator; // the operator with the most trail rows that day
    qint64 nextNumber = 9'000'000'000'000; // receipt numbers of the saves, none taken
};

namespace Bench {

BenchWorld& world();

// A statement of the engine's best plan, prepared once on the engine's own connection (the
// SQLite C API on a file, libpq on a server), written with ? for each value.
class Plan {
public:
    explicit Plan(const QString& sql);
    ~Plan();
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    // Binds the values (whole numbers as numbers, the rest as texts), reads every value of
    // every row as the program reads them, and gives the first value of the first row as a
    // whole number (-1 when there is none).
    qint64 run(const QVariantList& values = {}) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    QByteArray m_name; // of the statement prepared on the server
};

// The statement for the engine at hand: the file's, or the server's.
inline QString onEngine(const QString& file, const QString& server)
{
    return world().server ? server : file;
}

// A name matched against a bound LIKE pattern, as the program matches names.
QString nameLike();
// The same for a pattern with a fixed beginning, looked up in the name index: the file's
// engine plans the statement for each pattern bound.
QString nameLikeByIndex();
// Only the receipts holding every character of the name (the index of name characters),
// each checked against the whole name (a bound LIKE pattern).
QString holdingEvery(const QString& name);
// The receipts whose row ids a subquery lists: the server reads the list first (an
// array), then each receipt by its row id.
QString readByRowId(const QString& rows);
// Only the receipts holding its rarest character (counted before the plan is written, as
// one who knows the file would pick it).
QString holdingRarest(const QString& name);

// Registers one figure of an action: "ACTION/plan" for the engine's best plan, and
// "ACTION/records" (what the program asks of the database) or "ACTION/window" (the whole
// action in its window) for the program's. At the end of the run a table sets the
// program's whole action (the window when measured, else the records) beside the plan.
using Case = void (*)(benchmark::State&);
void add(const char* action, const char* side, Case run);

// Parses the location after the benchmark library's flags, opens the database there (brought
// up to date as the program does at start-up), the engine's connection and the facts; runs
// what `registerCases` registered, prints the table, then calls `afterRun`. Returns the
// process's exit code.
int run(int argc, char* argv[], const char* program, const std::function<void()>& registerCases,
    const std::function<void()>& afterRun = {});

// The groups of actions, each registered once whatever the location.
void registerChargeTable(); // 定位, moves and saves of the charge window's records
void registerQueries(); // the charge query, the summary and its chart
void registerLists(); // the list viewer
void registerCash(); // the day close and the trail
void reportMemoryWhilePaging(); // the list viewer's memory over a thousand pages
// Sets the viewer's rows a page (行数), as the operator does.
void pageRows(int rows);

} // namespace Bench
