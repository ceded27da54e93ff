/*
 * Decides an operator's rights from role, name and subject alone, with no database access; refusal
 * and actionText give the texts that RightsGuard shows and writes to the trail when allows says
 * no.
 */
#include "Rights.h"

namespace Rights {

bool allows(OperatorRole role, const QString& operatorName, Action action,
    const std::optional<Subject>& subject)
{
    // An administrator passes before any check of the action or subject, so even a missing subject
    // is allowed.
    if (role == OperatorRole::Administrator)
        return true;
    // The return after the switch covers values outside the enum.
    switch (action) {
    case Action::Charge:
    case Action::Print:
    case Action::ViewLists:
        return true;
    case Action::EditReceipt:
    case Action::DeleteReceipt:
        // An empty name never matches, so an operator with an empty name cannot claim a receipt
        // whose operator name is also empty. A 收费员 named A may edit A's receipt only while
        // inOpenShift holds; a receipt of a closed shift is refused.
        return subject && !operatorName.isEmpty() && subject->operatorName == operatorName
            && subject->inOpenShift;
    case Action::CloseShift:
        // Unlike editing, closing a shift does not ask for inOpenShift.
        return subject && !operatorName.isEmpty() && subject->operatorName == operatorName;
    case Action::ManageOperators:
    case Action::Options:
    case Action::RestoreBackup:
    case Action::ImportOldData:
    case Action::ReopenShift:
        return false;
    }
    return false;
}

QString refusal(Action action)
{
    switch (action) {
    case Action::EditReceipt:
        return QStringLiteral("收费员只能修改本人本班（未结账）的单据，请找管理员修改！");
    case Action::DeleteReceipt:
        return QStringLiteral("收费员只能删除本人本班（未结账）的单据，请找管理员删除！");
    case Action::ManageOperators:
        return QStringLiteral("只有管理员可以管理操作员！");
    case Action::Options:
        return QStringLiteral("只有管理员可以更改选项！");
    case Action::RestoreBackup:
        return QStringLiteral("只有管理员可以从备份恢复数据！");
    case Action::ImportOldData:
        return QStringLiteral("只有管理员可以导入旧数据！");
    case Action::CloseShift:
        return QStringLiteral("收费员只能为本人结账！");
    case Action::ReopenShift:
        return QStringLiteral("只有管理员可以重开已结账的班次！");
    // allows never refuses these, so they take the general text below.
    case Action::Charge:
    case Action::Print:
    case Action::ViewLists:
        break;
    }
    return QStringLiteral("没有权限！");
}

QString actionText(Action action)
{
    switch (action) {
    case Action::Charge:
        return QStringLiteral("收费");
    case Action::Print:
        return QStringLiteral("打印");
    case Action::ViewLists:
        return QStringLiteral("查看");
    case Action::EditReceipt:
        return QStringLiteral("修改单据");
    case Action::DeleteReceipt:
        return QStringLiteral("删除单据");
    case Action::ManageOperators:
        return QStringLiteral("操作员管理");
    case Action::Options:
        return QStringLiteral("选项");
    case Action::RestoreBackup:
        return QStringLiteral("从备份恢复");
    case Action::ImportOldData:
        return QStringLiteral("导入旧数据");
    case Action::CloseShift:
        return QStringLiteral("结账");
    case Action::ReopenShift:
        return QStringLiteral("重开班次");
    }
    return {};
}

} // namespace Rights
