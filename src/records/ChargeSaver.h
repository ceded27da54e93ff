#pragma once

#include "ChargeRecord.h"
#include "DbError.h"
#include "Money.h"

#include <functional>
#include <optional>
#include <vector>

class ChargeTable;
class ReceiptCounter;

// Writes a charge from the charge window and keeps the books of a save: a new charge gets
// a free receipt number and advances the counter; the money taken at this desk since
// start-up grows by a new receipt's total and by the difference an edit makes, and shrinks
// by a deleted receipt's total. Every save and edit writes its row of the trail in the same
// transaction as the charge.
//
// An edit is written only while the receipt still holds what the operator was shown when
// the edit began; another desk's change in between is never overwritten. A save whose
// answer was lost (the connection broke) may have been stored all the same: saving again
// stores it once, and settle() finds out before the charge on screen is given up.
class ChargeSaver {
public:
    enum class Route {
        Save, // 保存 &S, or 确定 while adding: offers the receipt
        ConfirmEdit, // 确定 on 修改
    };

    // runningTotal: where the money taken is kept, when it outlives this saver (the desk's,
    // across changes of operator); the saver's own otherwise.
    ChargeSaver(
        ChargeTable& table, ReceiptCounter& counter, std::optional<Money>* runningTotal = nullptr)
        : m_table(table)
        , m_counter(counter)
        , m_runningTotal(runningTotal ? runningTotal : &m_ownTotal)
    {
    }
    ChargeSaver(const ChargeSaver&) = delete;
    ChargeSaver& operator=(const ChargeSaver&) = delete;

    struct Outcome {
        DbError error;
        bool counted = false; // a new receipt saved with 保存: the counter advanced
        bool offerPrint = false; // saved with 保存: offer the receipt
        // The edit was refused, nothing written: the receipt no longer holds what the
        // operator was shown. current is what it holds now (nullopt: it was deleted).
        bool conflict = false;
        std::optional<ChargeRecord> current;
    };
    // A new token for a new charge (see ChargeRecord::saveToken).
    static qint64 newSaveToken();

    // record.rowId 0 means a new charge, taken by the operator; otherwise the operator
    // changes the receipt as it is stored now (for callers that show nothing first).
    // renumbered is told each new number text when the number was taken.
    Outcome save(ChargeRecord& record, Route route, const QString& operatorName,
        const std::function<void(const QString&)>& renumbered = {});
    // The operator changed `shown` (a stored receipt, as it was shown) into record.
    Outcome saveEdit(ChargeRecord& record, const ChargeRecord& shown, Route route,
        const QString& operatorName);

    // What became of the last save that failed, before its charge is given up.
    struct Settled {
        enum class Kind {
            Nothing, // no failed save waiting: the charge was never stored
            Stored, // it was stored after all (and is now counted): record
            Unknown, // the database cannot tell now: error
        };
        Kind kind = Kind::Nothing;
        ChargeRecord record;
        DbError error;
    };
    Settled settle();
    // The charge on screen is given up without looking (no failed save was made).
    void forget() { m_failed.clear(); }

    // A receipt deleted at this desk: its total is given back.
    void removed(const ChargeRecord& record);

    // Money taken at this desk since it opened; empty until the first receipt counted.
    const std::optional<Money>& runningTotal() const { return *m_runningTotal; }

private:
    // An attempt that failed: its charge as sent, and for an edit what was shown.
    struct Attempt {
        ChargeRecord record;
        std::optional<ChargeRecord> shown;
        Route route;
    };
    // Whether the stored receipt is what one of the failed edits sent.
    bool sentEarlier(const ChargeRecord& stored) const;

    // The charge and its row of the trail, both or neither.
    DbError writeNew(ChargeRecord& record, const QString& operatorName,
        const std::function<void(const QString&)>& renumbered);
    Outcome writeEdit(ChargeRecord& record, const ChargeRecord& shown, const QString& operatorName);
    void add(Money amount);

    ChargeTable& m_table;
    ReceiptCounter& m_counter;
    std::optional<Money> m_ownTotal;
    std::optional<Money>* m_runningTotal;
    std::vector<Attempt> m_failed; // since the charge on screen was last stored
};
