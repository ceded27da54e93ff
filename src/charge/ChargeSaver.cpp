/*
 * Writes a charge, as new when its rowId is 0 and as an update otherwise, then counts only
 * successful saves.
 */
#include "ChargeSaver.h"

#include "ChargeTable.h"
#include "ReceiptCounter.h"
#include "ReceiptWriter.h"

#include <QRandomGenerator>

// Shifting leaves 63 bits, so the token is never negative; or-ing 1 makes it odd, so it is never
// zero.
qint64 ChargeSaver::newSaveToken()
{
    // 63 random bits: two tokens alike among millions of charges are beyond reckoning.
    return qint64(QRandomGenerator::system()->generate64() >> 1) | 1;
}

ChargeSaver::Outcome ChargeSaver::save(
    ChargeRecord& record, Route route, const std::function<void(const QString&)>& renumbered)
{
    const bool adding = record.rowId == 0;
    Outcome outcome;
    outcome.error
        = adding ? writeNewCharge(m_table, m_counter, record, renumbered) : m_table.update(record);
    // A failed write, or confirming an edit, leaves the counter and running total untouched; a
    // missing total adds zero.
    if (outcome.error.failed() || route == Route::ConfirmEdit)
        return outcome;
    m_counter.advance();
    m_runningTotal = m_runningTotal.value_or(Money()) + record.total.value_or(Money());
    outcome.counted = true;
    return outcome;
}
