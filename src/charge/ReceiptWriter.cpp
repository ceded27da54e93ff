#include "ReceiptWriter.h"

#include "ChargeTable.h"
#include "Database.h"
#include "ReceiptCounter.h"

DbError writeNewCharge(ChargeTable& table, ReceiptCounter& counter, ChargeRecord& record,
    const std::function<void(const QString&)>& renumbered)
{
    // Each attempt stands in a savepoint of its own: an engine that gives up a whole
    // transaction on a failed statement keeps everything written before it.
    Database& db = table.database();
    for (;;) {
        DbError error = db.run(QStringLiteral("SAVEPOINT receipt_number"));
        if (error.failed())
            return error;
        error = table.insert(record);
        if (error.failed())
            db.run(QStringLiteral("ROLLBACK TO SAVEPOINT receipt_number"));
        db.run(QStringLiteral("RELEASE SAVEPOINT receipt_number"));
        if (!error.isDuplicateKey() || counter.value() >= ReceiptCounter::maximum)
            return error;
        counter.advance();
        record.number = counter.number();
        if (renumbered)
            renumbered(counter.numberText());
    }
}
