#include "ChargeSaver.h"

#include "ChargeAudit.h"
#include "ChargeTable.h"
#include "Database.h"
#include "ReceiptCounter.h"
#include "ReceiptWriter.h"
#include "ShiftBook.h"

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

Money totalOf(const ChargeRecord& record)
{
    return record.total.value_or(Money());
}

} // namespace

void ChargeSaver::add(Money amount)
{
    *m_runningTotal = m_runningTotal->value_or(Money()) + amount;
}

bool ChargeSaver::sentEarlier(const ChargeRecord& stored) const
{
    return std::any_of(m_failed.begin(), m_failed.end(), [&](const Attempt& attempt) {
        return attempt.shown && attempt.record.rowId == stored.rowId
            && sameEntries(attempt.record, stored);
    });
}

DbError ChargeSaver::writeNew(ChargeRecord& record, const QString& operatorName,
    const std::function<void(const QString&)>& renumbered)
{
    Database& db = m_table.database();
    ChargeAudit audit(db);
    Database::Transaction transaction(db);
    // The shift first: a close of it waits for this save, or this save goes into the next.
    const Result<qint64> shift = ShiftBook(db).shiftForMoney(operatorName, record.chargedAt);
    if (shift.failed())
        return shift.error();
    record.takenBy = operatorName;
    record.shiftId = *shift;
    const ChargeRecord typed = record;
    bool storedEarlier = false;
    DbError error = writeNewCharge(m_table, m_counter, record, renumbered, &storedEarlier);
    // A charge an earlier attempt stored has its trail row from that attempt.
    if (!error.failed() && !storedEarlier)
        error = audit.write(
            ChargeAudit::Action::New, nullptr, &record, operatorName, record.chargedAt, *shift);
    // It was corrected on screen after that attempt: the correction is an edit of it.
    if (!error.failed() && storedEarlier && !sameEntries(typed, record)) {
        const ChargeRecord stored = record;
        record = typed;
        record.rowId = stored.rowId;
        record.number = stored.number;
        record.takenBy = stored.takenBy;
        record.shiftId = stored.shiftId;
        record.editedBy = operatorName;
        record.editedAt = record.chargedAt;
        error = m_table.update(record);
        if (!error.failed())
            error = audit.write(ChargeAudit::Action::Edit, &stored, &record, operatorName,
                record.chargedAt, *shift);
    }
    if (!error.failed())
        error = transaction.commit();
    return error;
}

ChargeSaver::Outcome ChargeSaver::writeEdit(
    ChargeRecord& record, const ChargeRecord& shown, const QString& operatorName)
{
    Database& db = m_table.database();
    Database::Transaction transaction(db);
    Outcome outcome;
    // Money an edit moves belongs to the editor's shift open now, whichever shift took the
    // receipt (taken first, as a save takes it).
    const Result<qint64> shift = ShiftBook(db).shiftForMoney(operatorName, record.chargedAt);
    outcome.error = shift.error();
    if (shift.failed())
        return outcome;
    // The receipt as it stands in the database, held until the edit is written.
    const Result<std::optional<ChargeRecord>> read = m_table.byRowIdForChange(record.rowId);
    outcome.error = read.error();
    if (read.failed())
        return outcome;
    const std::optional<ChargeRecord>& stored = *read;
    // An earlier attempt of this edit may have been stored, its answer lost.
    const bool sentBefore = stored && sentEarlier(*stored);
    if (!stored || (!sentBefore && !sameEntries(*stored, shown))) {
        outcome.conflict = true;
        outcome.current = stored;
        return outcome;
    }
    if (sentBefore && sameEntries(*stored, record)) {
        record = *stored; // stored once already: nothing more to write
        return outcome;
    }
    record.takenBy = stored->takenBy;
    record.shiftId = stored->shiftId;
    record.editedBy = operatorName;
    record.editedAt = record.chargedAt;
    outcome.error = m_table.update(record);
    if (!outcome.error.failed())
        outcome.error = ChargeAudit(db).write(
            ChargeAudit::Action::Edit, &*stored, &record, operatorName, record.chargedAt, *shift);
    if (!outcome.error.failed())
        outcome.error = transaction.commit();
    return outcome;
}

ChargeSaver::Outcome ChargeSaver::save(ChargeRecord& record, Route route,
    const QString& operatorName, const std::function<void(const QString&)>& renumbered)
{
    if (record.rowId != 0) {
        const Result<std::optional<ChargeRecord>> stored = m_table.byRowId(record.rowId);
        DbError error = stored.error();
        if (!stored.failed() && !*stored)
            error = DbError::other(QStringLiteral("这张单据已被删除，无法保存修改。"));
        if (error.failed()) {
            Outcome outcome;
            outcome.error = error;
            return outcome;
        }
        return saveEdit(record, **stored, route, operatorName);
    }
    Outcome outcome;
    outcome.error = writeNew(record, operatorName, renumbered);
    if (outcome.error.failed()) {
        record.rowId = 0; // rolled back, or not known to be stored: still a new charge
        m_failed.push_back({ record, std::nullopt, route });
        return outcome;
    }
    m_failed.clear();
    if (route == Route::ConfirmEdit)
        return outcome;
    m_counter.advance();
    add(totalOf(record));
    outcome.counted = true;
    outcome.offerPrint = true;
    return outcome;
}

ChargeSaver::Outcome ChargeSaver::saveEdit(
    ChargeRecord& record, const ChargeRecord& shown, Route route, const QString& operatorName)
{
    Outcome outcome = writeEdit(record, shown, operatorName);
    if (outcome.error.failed()) {
        m_failed.push_back({ record, shown, route });
        return outcome;
    }
    m_failed.clear();
    if (outcome.conflict)
        return outcome;
    // Only the difference is money taken (or given back) now.
    add(totalOf(record) - totalOf(shown));
    outcome.offerPrint = route == Route::Save;
    return outcome;
}

ChargeSaver::Settled ChargeSaver::settle()
{
    Settled settled;
    if (m_failed.empty())
        return settled;
    const Attempt& last = m_failed.back();
    if (!last.shown) {
        // A new charge: stored under its token, whichever attempt stored it.
        if (last.record.saveToken) {
            const auto read = m_table.findSaved(last.record.saveToken);
            settled.error = read.error();
            if (read.failed()) {
                settled.kind = Settled::Kind::Unknown;
                return settled;
            }
            const std::optional<ChargeRecord>& stored = *read;
            if (stored) {
                settled.kind = Settled::Kind::Stored;
                settled.record = *stored;
                if (last.route == Route::Save) {
                    m_counter.advance();
                    add(totalOf(*stored));
                }
            }
        }
    } else {
        const auto read = m_table.byRowId(last.record.rowId);
        settled.error = read.error();
        if (read.failed()) {
            settled.kind = Settled::Kind::Unknown;
            return settled;
        }
        const std::optional<ChargeRecord>& stored = *read;
        if (stored && sentEarlier(*stored)) {
            settled.kind = Settled::Kind::Stored;
            settled.record = *stored;
            add(totalOf(*stored) - totalOf(*last.shown));
        }
    }
    m_failed.clear();
    return settled;
}

void ChargeSaver::removed(const ChargeRecord& record)
{
    add(-totalOf(record));
}
