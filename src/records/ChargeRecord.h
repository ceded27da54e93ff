#pragma once

#include "FeeCategories.h"
#include "Money.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

// One charge: a row of table jimian, which is also the receipt.
struct ChargeRecord {
    qint64 rowId = 0; // the row's place in the table; 0 before it is written
    qint64 number = 0; // 单号: yymmdd followed by the day's counter
    QString name; // 姓名
    QString father; // 父亲姓名
    QString mother; // 母亲姓名
    QString sex; // 性别
    QDate birthDate; // 出生日期; invalid when not given
    QDateTime chargedAt; // 收费日期: the moment of the last save
    // Amounts in the fixed category order; nullopt where the box was left empty.
    std::array<std::optional<Money>, FeeCategories::count> amounts;
    std::optional<Money> total; // 合计
    // Who took the receipt, and who changed it last and when: empty for receipts saved
    // before these were kept, and the last two until the receipt is first changed.
    QString takenBy; // 收费员
    QString editedBy; // 修改员
    QDateTime editedAt; // 修改时间
    // The shift that took it (班次); 0 for none (a receipt without a charge date brought over).
    qint64 shiftId = 0;
    // Drawn by the desk for a new charge before its first attempt to save, so that saving
    // again after a lost answer finds it stored; 0 for none.
    qint64 saveToken = 0;

    Money amount(int category) const { return amounts[size_t(category)].value_or(Money()); }
};
