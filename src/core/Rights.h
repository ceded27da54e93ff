#pragma once

#include "OperatorRole.h"

#include <QString>
#include <optional>

// Who may do what. A 管理员 may do everything. A 收费员 may charge, print and reprint, use
// every list, query and summary, change or delete their own receipts of their open shift
// and close their own shift; managing operators, the options, restoring a backup,
// importing old data and reopening a closed shift are a 管理员's.
namespace Rights {

enum class Action {
    Charge,
    Print,
    ViewLists,
    EditReceipt,
    DeleteReceipt,
    ManageOperators, // add, disable and re-enable, set a role, set another's password
    Options,
    RestoreBackup,
    ImportOldData,
    CloseShift,
    ReopenShift,
};

// The receipt or shift an action is about: whose it is (who took the receipt, whose shift),
// and whether it belongs to that operator's shift still open.
struct Subject {
    QString operatorName;
    bool inOpenShift = false;
};

// Whether an operator of that role and name may take the action on the subject (an action
// on a receipt or a shift without a subject is refused to a 收费员).
bool allows(OperatorRole role, const QString& operatorName, Action action,
    const std::optional<Subject>& subject = std::nullopt);

// What the operator is told when refused.
QString refusal(Action action);
// How the action stands in the trail row of a refusal.
QString actionText(Action action);

} // namespace Rights
