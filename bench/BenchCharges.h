#pragma once

#include "ChargeRecord.h"

// A charge as a cashier enters it at a save benchmark: every box of the child filled, the
// vaccine amount taken, the other categories empty amounts.
inline ChargeRecord sampleCharge(qint64 number, const QDateTime& chargedAt)
{
    ChargeRecord record;
    record.number = number;
    record.name = QStringLiteral("测试");
    record.father = QStringLiteral("测试父");
    record.mother = QStringLiteral("测试母");
    record.sex = QStringLiteral("男");
    record.birthDate = QDate(2008, 1, 1);
    for (auto& amount : record.amounts)
        amount = Money();
    record.amounts[0] = Money::fromUnits(355000);
    record.total = record.amounts[0];
    record.chargedAt = chargedAt;
    return record;
}
