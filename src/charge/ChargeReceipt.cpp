#include "ChargeReceipt.h"

namespace ChargeReceipt {

// Fills slots in a fixed order: number, name, capitals read live, cashier, two blank slots, then
// one name and amount pair per category.
ReceiptContent content(const Shown& shown, const FeeCategories& categories)
{
    ReceiptContent content;
    content.append(shown.number);
    content.append(shown.name);
    content.appendLive(shown.capitals);
    content.append(shown.cashier);
    content.append(QString()); // department
    content.append(QString()); // doctor
    for (int i = 0; i < FeeCategories::count; ++i)
        content.addItemPair(categories.at(i).displayName, shown.amounts[size_t(i)]);
    return content;
}

} // namespace ChargeReceipt
