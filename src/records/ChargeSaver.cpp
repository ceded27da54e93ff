#include "ChargeSaver.h"

#include "ChargeAudit.h"
#include "ChargeTable.h"
#include "Database.h"
#include "ReceiptCounter.h"
#include "ReceiptWriter.h"

#include <QRandomGenerator>

qint64 ChargeSaver::newSaveToken()
{
    // 63 random bits: two tokens alike among millions of charges are beyond reckoning.
    return qint64(QRandomGenerator::system()->generate64() >> 1) | 1;
}

namespace {

// Whether two versions of a charge hold the same entries (its number and moments aside).
bool sameEntries(const ChargeRecord& a, const ChargeRecord& b)
{
    return a.name == b.name && a.father == b.father && a.mother == b.mother && a.sex == b.sex
        && a.birthDate == b.birthDate && a.amounts == b.amounts && a.total == b.total;
}

} // namespace

DbError ChargeSaver::write(ChargeRecord& record, const QString& operatorName,
    const std::function<void(const QString&)>& renumbered)
{
    Database& db = m_table.database();
    ChargeAudit audit(db);
    Database::Transaction transaction(db);
    DbError error;
    if (record.rowId == 0) {
        record.takenBy = operatorName;
        const ChargeRecord typed = record;
        bool storedEarlier = false;
        error = writeNewCharge(m_table, m_counter, record, renumbered, &storedEarlier);
        // A charge an earlier attempt stored has its trail row from that attempt.
        if (!error.failed() && !storedEarlier)
            error = audit.write(
                ChargeAudit::Action::New, nullptr, &record, operatorName, record.chargedAt);
        // It was corrected on screen after that attempt: the correction is an edit of it.
        if (!error.failed() && storedEarlier && !sameEntries(typed, record)) {
            const ChargeRecord stored = record;
            record = typed;
            record.rowId = stored.rowId;
            record.number = stored.number;
            record.takenBy = stored.takenBy;
            record.editedBy = operatorName;
            record.editedAt = record.chargedAt;
            error = m_table.update(record);
            if (!error.failed())
                error = audit.write(
                    ChargeAudit::Action::Edit, &stored, &record, operatorName, record.chargedAt);
        }
    } else {
        // The receipt as it stands in the database, not as it was read when shown.
        const std::optional<ChargeRecord> before = m_table.byRowId(record.rowId, &error);
        if (!error.failed() && !before)
            error = DbError::other(QStringLiteral("这张单据已被删除，无法保存修改。"));
        if (error.failed())
            return error;
        record.takenBy = before->takenBy;
        record.editedBy = operatorName;
        record.editedAt = record.chargedAt;
        error = m_table.update(record);
        if (!error.failed())
            error = audit.write(
                ChargeAudit::Action::Edit, &*before, &record, operatorName, record.chargedAt);
    }
    if (!error.failed())
        error = transaction.commit();
    return error;
}

ChargeSaver::Outcome ChargeSaver::save(ChargeRecord& record, Route route,
    const QString& operatorName, const std::function<void(const QString&)>& renumbered)
{
    const bool adding = record.rowId == 0;
    Outcome outcome;
    outcome.error = write(record, operatorName, renumbered);
    if (outcome.error.failed()) {
        if (adding)
            record.rowId = 0; // rolled back: still a new charge
        return outcome;
    }
    if (route == Route::ConfirmEdit)
        return outcome;
    m_counter.advance();
    m_runningTotal = m_runningTotal.value_or(Money()) + record.total.value_or(Money());
    outcome.counted = true;
    return outcome;
}
