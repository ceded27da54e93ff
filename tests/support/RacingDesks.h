#pragma once

#include <QString>

class Database;

// Several desks saving into one database at the same moment, each a process of its own on
// the program's own save path (ChargeSaver) with the receipt counter of its own settings,
// all counters starting at 0 on the same day: most numbers are taken by another desk first
// and the desks renumber. Used by the racing test and the stress benchmark.
namespace RacingDesks {

// The command-line switch that makes a program one desk:
//   PROGRAM --racing-desk LOCATION SETTINGS-FOLDER DESK CHARGES
inline constexpr const char* deskSwitch = "--racing-desk";
// Runs one desk when the arguments ask for it; returns its exit code, or -1 when they do not.
int runIfDesk(int argc, char* argv[]);

struct Outcome {
    bool started = false; // every desk ran to its end
    qint64 expected = 0; // charges the desks saved
    qint64 stored = 0; // rows in jimian
    qint64 lost = 0; // charges saved but not found
    qint64 storedTwice = 0; // charges found more than once
    qint64 duplicateNumbers = 0; // receipt numbers held by more than one row
    qint64 broken = 0; // rows whose amounts are not those the desk saved, or whose total is off
    qint64 renumbered = 0; // numbers the desks found taken
    double seconds = 0;
    QString failure; // a desk that failed, and why
};

// Starts `desks` desks of `program` on the database at `location` (settings folders under
// workFolder), lets them save `charges` charges each, all at once, and checks the result.
Outcome race(const QString& program, const QString& location, const QString& workFolder, int desks,
    int charges);

} // namespace RacingDesks
