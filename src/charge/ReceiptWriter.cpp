#include "ReceiptWriter.h"

#include "ChargeTable.h"
#include "ReceiptCounter.h"

DbError writeNewCharge(ChargeTable& table, ReceiptCounter& counter, ChargeRecord& record,
    const std::function<void(const QString&)>& renumbered)
{
    for (;;) {
        const DbError error = table.insert(record);
        if (!error.isDuplicateKey() || counter.value() >= ReceiptCounter::maximum)
            return error;
        counter.advance();
        record.number = counter.number();
        if (renumbered)
            renumbered(counter.numberText());
    }
}
