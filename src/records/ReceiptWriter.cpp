#include "ReceiptWriter.h"

#include "ChargeTable.h"
#include "ReceiptCounter.h"

namespace {

// Whether an earlier attempt stored the charge after all (its answer was lost with the
// connection): then the record becomes the stored row, number and moment of saving
// included.
Result<bool> storedBefore(ChargeTable& table, ChargeRecord& record,
    const std::function<void(const QString&)>& renumbered)
{
    if (!record.saveToken)
        return false;
    const auto read = table.findSaved(record.saveToken);
    if (read.failed())
        return read.error();
    const std::optional<ChargeRecord>& stored = *read;
    if (!stored)
        return false;
    if (renumbered && record.number != stored->number)
        renumbered(QString::number(stored->number));
    record = *stored;
    return true;
}

} // namespace

DbError writeNewCharge(ChargeTable& table, ReceiptCounter& counter, ChargeRecord& record,
    const std::function<void(const QString&)>& renumbered, bool* storedEarlier)
{
    bool stored = false;
    DbError error;
    for (;;) {
        error = table.insert(record);
        if (!error.isDuplicateKey())
            break;
        // The key taken may be the token's: an earlier attempt stored the charge, its
        // answer lost with the connection.
        const Result<bool> checked = storedBefore(table, record, renumbered);
        if (checked.failed() || *checked) {
            stored = !checked.failed();
            error = checked.error();
            break;
        }
        if (counter.value() >= ReceiptCounter::maximum)
            break;
        counter.advance();
        record.number = counter.number();
        if (renumbered)
            renumbered(counter.numberText());
    }
    if (storedEarlier)
        *storedEarlier = stored;
    return error;
}
