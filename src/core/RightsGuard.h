#pragma once

#include "Rights.h"

class AppContext;

// Checks the logged-in operator's right to an action where the action is reached (a
// shortcut, a double-click, a button a 收费员 should not have had): a refusal is told with
// the warning icon and leaves its row in the trail.
namespace RightsGuard {

// True when the operator may go on. number: the receipt concerned, 0 for none.
bool permit(AppContext& ctx, Rights::Action action,
    const std::optional<Rights::Subject>& subject = std::nullopt, qint64 number = 0);
// Whether the operator may, without telling anyone (for enabling menus and buttons).
bool allows(const AppContext& ctx, Rights::Action action,
    const std::optional<Rights::Subject>& subject = std::nullopt);

} // namespace RightsGuard
