/*
 * Gathers the warnings shown before a charge is saved. of() checks the birth date against the
 * charge date, each amount against the ceiling, and then the total's sign, in that order.
 * question() joins their texts into one prompt, and ceiling() reads the limit from the settings.
 */
#include "ChargeDoubts.h"

#include "SettingKeys.h"

namespace ChargeDoubts {

QList<ChargeDoubt> of(const ChargeRecord& record, const QDate& chargeDate, Money ceiling,
    const QStringList& categoryNames)
{
    QList<ChargeDoubt> doubts;
    const QString dateFormat = QStringLiteral("yyyy-MM-dd");
    // The birth date is not checked when either date is invalid.
    if (record.birthDate.isValid() && chargeDate.isValid()) {
        if (record.birthDate > chargeDate)
            doubts << ChargeDoubt { ChargeDoubt::Box::BirthDate, -1,
                QStringLiteral("出生日期 %1 在收费日期 %2 之后。")
                    .arg(record.birthDate.toString(dateFormat), chargeDate.toString(dateFormat)) };
        else if (record.birthDate < chargeDate.addYears(-oldestAgeYears))
            doubts << ChargeDoubt { ChargeDoubt::Box::BirthDate, -1,
                QStringLiteral("出生日期 %1 已是%2年以前。")
                    .arg(record.birthDate.toString(dateFormat))
                    .arg(oldestAgeYears) };
    }
    for (int category = 0; category < int(record.amounts.size()); ++category) {
        const Money amount = record.amount(category);
        if (amount > ceiling)
            doubts << ChargeDoubt { ChargeDoubt::Box::Amount, category,
                QStringLiteral("%1 %2 元超过了 %3 元。")
                    .arg(categoryNames.value(category), amount.toFixed2(), ceiling.toPlainText()) };
    }
    // A total below zero gives money back: only a returned item, priced from the catalogue,
    // makes one. No goes back to the first amount below zero.
    const Money total = record.total.value_or(Money());
    if (total < Money()) {
        int category = 0;
        // Stops at the first amount below zero, else at the last category: amounts 5, -3, 0 give
        // category 1.
        while (category + 1 < int(record.amounts.size()) && record.amount(category) >= Money())
            ++category;
        doubts << ChargeDoubt { ChargeDoubt::Box::Amount, category,
            QStringLiteral("合计 %1 元小于零：这是一张退款单据。").arg(total.toFixed2()) };
    }
    return doubts;
}

QString question(const QList<ChargeDoubt>& doubts)
{
    QStringList lines;
    for (const ChargeDoubt& doubt : doubts)
        lines << doubt.text;
    return lines.join(u'\n') + QStringLiteral("\n\n确实要保存吗？选“否”回去修改。");
}

Money ceiling(const SettingsStore& settings)
{
    const auto stored = Money::parseLeading(SettingKeys::amountCeiling.read(settings));
    // A setting that does not parse, or holds zero or less, gives 10000 yuan.
    if (!stored || *stored <= Money())
        return Money::fromYuan(10000);
    return *stored;
}

} // namespace ChargeDoubts
