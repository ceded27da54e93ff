#pragma once

#include "ChargeRecord.h"
#include "DbError.h"
#include "Money.h"

#include <functional>
#include <optional>

class ChargeTable;
class ReceiptCounter;

// Writes a charge from the charge window and keeps the books of a save: a new charge gets
// a free receipt number, and a save through 保存 (a new charge, or an edit saved that way)
// advances the counter, adds to the money taken since start-up and offers the receipt. An
// edit confirmed with 确定 only writes the row. Every save and edit writes its row of the
// trail in the same transaction as the charge.
class ChargeSaver {
public:
    enum class Route {
        Save, // 保存 &S, or 确定 while adding
        ConfirmEdit, // 确定 on 修改
    };

    ChargeSaver(ChargeTable& table, ReceiptCounter& counter)
        : m_table(table)
        , m_counter(counter)
    {
    }

    struct Outcome {
        DbError error;
        bool counted = false; // counter advanced, total added: offer the receipt
    };
    // A new token for a new charge (see ChargeRecord::saveToken).
    static qint64 newSaveToken();

    // record.rowId 0 means a new charge, taken by the operator; otherwise the operator
    // changes it. renumbered is told each new number text when the number was taken.
    Outcome save(ChargeRecord& record, Route route, const QString& operatorName,
        const std::function<void(const QString&)>& renumbered = {});

    // Money taken through this window since it opened; empty until the first counted save.
    const std::optional<Money>& runningTotal() const { return m_runningTotal; }

private:
    // The charge and its row of the trail, both or neither.
    DbError write(ChargeRecord& record, const QString& operatorName,
        const std::function<void(const QString&)>& renumbered);

    ChargeTable& m_table;
    ReceiptCounter& m_counter;
    std::optional<Money> m_runningTotal;
};
