#pragma once

#include "ChargeRecord.h"
#include "Rights.h"

#include <optional>

class AppContext;

// The logged-in operator's right to change or delete a receipt: a 收费员 only their own of
// their open shift (looked up in the shift's rows of the trail).
namespace ReceiptRights {

std::optional<Rights::Subject> subjectOf(AppContext& ctx, const ChargeRecord& receipt);
// Where the action is reached: a refusal is told and written in the trail.
bool permit(AppContext& ctx, Rights::Action action, const ChargeRecord& receipt);

} // namespace ReceiptRights
