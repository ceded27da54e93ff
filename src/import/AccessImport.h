#pragma once

#include "DatabaseMigration.h"
#include "DbError.h"
#include "Money.h"
#include "Result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// Brings a clinic's receipts over from the Access (Jet) JiMian.dat it kept them in: every
// receipt field as stored, the catalogue, the nine category names, the fifteen category
// switches, the operators (their passwords hashed on the way in) and the list page set-ups.
// The source's first rows replace those of the new database. Everything is written in one
// transaction, checked on both sides (row counts and amount sums) before it commits, and
// followed by one trail row for the import; on any failure or when stopped, the target is
// as it was. The source file is only read.
namespace AccessImport {

// Every amount brought over (a receipt's fifteen amounts and its 合计, a catalogue price) is
// below this in magnitude, in ten-thousandths: 10^12 yuan. The charge window's amount boxes
// take twelve digits, so a larger amount could be neither shown in them nor typed again, and
// sums of a clinic's receipts stay far inside 64 bits. A source holding one is refused.
inline constexpr qint64 amountLimitUnits = 1'000'000'000'000 * Money::unitsPerYuan;

struct Options {
    QString operatorName; // who imports, for the trail
    QDateTime now; // when, for the trail; the current time when not set
    bool ignoreLockFile = false; // a lock file beside the source is left from a crash
};

struct Progress {
    qint64 done = 0; // receipts written
    qint64 total = 0; // receipts in the source
};

// A text libmdb could not give exactly (a character outside the basic plane became "??").
struct InexactText {
    QString table;
    QString row; // the receipt number, item number or operator name
    QString field;
};

struct Report {
    DatabaseMigration::Report check; // the two sides compared
    bool imported = false; // committed: the rest below describes what the target now holds
    qint64 receipts = 0;
    Money totalSum; // the sum of every receipt's stored 合计
    // Receipts whose stored 合计 is not the sum of their amounts: kept as charged.
    QList<qint64> totalsNotSum;
    QList<InexactText> inexactTexts;
    // Fields of the source that the program has no place for (table.field).
    QStringList notCarried;
    // What the person importing reads at the end: the comparison, then (once imported)
    // what came over and what to look at.
    QStringList lines() const;
};

// The lock file an open Access database has beside it (JiMian.ldb), when there is one.
QString lockFile(const QString& source);

// Whether the database holds any receipt (an import goes only into one that does not).
Result<bool> holdsReceipts(Database& db);

// Imports source into the open target. progress is told how far it got after every
// stretch of receipts; returning false stops the import, leaving the target as it was.
DbError run(const QString& source, Database& target, const Options& options, Report& report,
    const std::function<bool(const Progress&)>& progress = {});

// As run, into a database given by its location: a new JiMian.dat made at that path, its
// folder too when missing (or an existing one of ours without receipts), or a server
// database ("postgresql://…", made first when empty). A new file appears at the path only
// once the import is kept: it is built beside it under another name, which the next
// import replaces when a run was killed half-way.
DbError runInto(const QString& source, const QString& target, const Options& options,
    Report& report, const std::function<bool(const Progress&)>& progress = {});

} // namespace AccessImport
