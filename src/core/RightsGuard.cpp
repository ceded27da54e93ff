#include "RightsGuard.h"

#include "AppContext.h"
#include "Clock.h"
#include "Prompter.h"
#include "TrailNotes.h"

namespace RightsGuard {

bool allows(
    const AppContext& ctx, Rights::Action action, const std::optional<Rights::Subject>& subject)
{
    // Before a login the role is a 收费员's and no receipt is anybody's own; the menus
    // offer nothing then anyway.
    return Rights::allows(ctx.operatorRole, ctx.sOperator, action, subject);
}

bool permit(AppContext& ctx, Rights::Action action, const std::optional<Rights::Subject>& subject,
    qint64 number)
{
    if (allows(ctx, action, subject))
        return true;
    QString note = Rights::actionText(action);
    if (subject && !subject->operatorName.isEmpty())
        note += QStringLiteral("（%1）").arg(subject->operatorName);
    const DbError error = TrailNotes(ctx.db).write(
        TrailNotes::refused, ctx.sOperator, note, ctx.clock.now(), number);
    QString text = Rights::refusal(action);
    if (error.failed())
        text += u'\n' + error.text;
    ctx.prompter.message(text, PromptIcon::Warning);
    return false;
}

} // namespace RightsGuard
