#pragma once

#include "DbError.h"
#include "Money.h"
#include "ShiftBook.h"

#include <optional>

class Database;

// Closes an operator's shift (结账) in one transaction: the shift is taken first, its figure
// read from what carries it, and the close stored with its row of the trail. A save racing
// the close either lands before the figure is read or goes into the operator's next shift.
// A figure that changed since the cashier confirmed it is not stored: the cashier counts
// against the new one.
namespace ShiftClose {

struct Outcome {
    DbError error;
    // What the drawer should hold now, when it is no longer what was shown: nothing stored.
    std::optional<Money> changedExpected;
    std::optional<Shift> closed; // the shift as closed
};

// shown: the figure the cashier confirmed; a shift not opened yet (id 0) is opened and
// closed empty.
Outcome close(Database& db, const Shift& shift, Money counted, Money shown, const QString& closedBy,
    const QDateTime& deskNow);

} // namespace ShiftClose
