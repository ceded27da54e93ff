/*
 * Closes one shift inside a single Database::Transaction. ShiftBook holds the shift,
 * DayCloseReader recomputes its net total, and the close is stored and committed only when that
 * total equals the figure the cashier saw. Every early return skips commit(). The Outcome's error,
 * changedExpected or closed field tells the caller which way it ended.
 */
#include "ShiftClose.h"

#include "Database.h"
#include "DayCloseReader.h"

namespace ShiftClose {

Outcome close(Database& db, const Shift& shift, Money counted, Money shown, const QString& closedBy,
    const QDateTime& deskNow)
{
    Outcome outcome;
    Database::Transaction transaction(db);
    ShiftBook book(db);
    const auto held = book.holdForClose(shift, deskNow);
    outcome.error = held.error();
    if (held.failed())
        return outcome;
    if (!*held) {
        outcome.error = DbError::other(QStringLiteral("这一班已在别处结账。"));
        return outcome;
    }
    const auto read = DayCloseReader(db).readShift(**held);
    outcome.error = read.error();
    if (read.failed())
        return outcome;
    const Money expected = read->netTotal();
    // On a mismatch the function returns before storeClose and commit, and hands back the new
    // figure for the caller to ask about.
    if (expected != shown) {
        outcome.changedExpected = expected;
        return outcome;
    }
    outcome.error = book.storeClose(**held, counted, expected, closedBy, deskNow);
    if (!outcome.error.failed())
        outcome.error = transaction.commit();
    if (outcome.error.failed())
        return outcome;
    const auto closed = book.byId(held->value().id);
    outcome.error = closed.error();
    if (!closed.failed())
        outcome.closed = *closed;
    return outcome;
}

} // namespace ShiftClose
