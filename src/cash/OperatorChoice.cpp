#include "OperatorChoice.h"

#include "OperatorTable.h"

#include <QComboBox>

namespace OperatorChoice {

DbError fill(QComboBox* box, Database& db, const QString& current)
{
    box->clear();
    // The desk carries no name, so an operator called 全部 is still told apart.
    box->addItem(QStringLiteral("全部"));
    const auto names = OperatorTable(db).names();
    for (const QString& name : names.valueOr({}))
        box->addItem(name, name);
    const int index = box->findData(current);
    box->setCurrentIndex(qMax(0, index));
    return names.failed() ? names.error() : DbError();
}

std::optional<QString> chosen(const QComboBox* box)
{
    const QVariant data = box->currentData();
    if (!data.isValid())
        return std::nullopt;
    return data.toString();
}

} // namespace OperatorChoice
