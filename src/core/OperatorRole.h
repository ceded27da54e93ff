#pragma once

#include <QString>

// What an operator may do: a 管理员 everything, a 收费员 the daily work (see Rights).
enum class OperatorRole { Administrator, Cashier };

namespace OperatorRoles {

inline QString text(OperatorRole role)
{
    return role == OperatorRole::Administrator ? QStringLiteral("管理员")
                                               : QStringLiteral("收费员");
}

// Anything stored but 管理员 grants no more than a 收费员's rights.
inline OperatorRole fromText(const QString& text)
{
    return text == QStringLiteral("管理员") ? OperatorRole::Administrator : OperatorRole::Cashier;
}

} // namespace OperatorRoles
