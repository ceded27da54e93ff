#pragma once

#include "FeeCategories.h"
#include "Money.h"
#include "ReceiptContent.h"

#include <QString>
#include <array>
#include <functional>

// What the receipt of the charge on screen prints, slot by slot.
namespace ChargeReceipt {

struct Shown {
    QString number;
    QString name;
    std::function<QString()> capitals; // read when the receipt is drawn
    QString cashier;
    std::array<Money, FeeCategories::count> amounts {};
};

ReceiptContent content(const Shown& shown, const FeeCategories& categories);

} // namespace ChargeReceipt
