#include "ReceiptRights.h"

#include "AppContext.h"
#include "Clock.h"
#include "RightsGuard.h"
#include "ShiftBook.h"

namespace ReceiptRights {

std::optional<Rights::Subject> subjectOf(AppContext& ctx, const ChargeRecord& receipt)
{
    Rights::Subject subject { receipt.takenBy, false };
    // Only a receipt the operator took can be of their shift; a failed look-up refuses.
    if (receipt.shiftId != 0 && receipt.takenBy == ctx.sOperator
        && ctx.operatorRole != OperatorRole::Administrator) {
        const std::optional<Shift> open
            = ShiftBook(ctx.db).openShift(ctx.sOperator).valueOr(std::nullopt);
        subject.inOpenShift = open && open->id == receipt.shiftId;
    }
    return subject;
}

bool permit(AppContext& ctx, Rights::Action action, const ChargeRecord& receipt)
{
    return RightsGuard::permit(ctx, action, subjectOf(ctx, receipt), receipt.number);
}

} // namespace ReceiptRights
