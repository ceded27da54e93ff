#pragma once

#include "Money.h"

#include <QString>
#include <QStringList>
#include <optional>

// One fee item of the catalogue (table XiangMu): a vaccine, a medicine or a service.
struct FeeItem {
    qint64 rowId = 0;
    QString number; // 编号
    QString name; // 名称
    QString pinyin; // 拼音码
    std::optional<Money> price; // 单价
    QString unit; // 单位
    QString category; // 费用归类: a fee category's display name
    QString remark; // 备注

    // The fields in table order, as every list of items shows them.
    enum Field { Number, Name, Pinyin, Price, Unit, Category, Remark, FieldCount };
    static const QStringList& fieldNames();

    // A field as shown and printed: the price as plain decimal text, empty when null.
    QString text(int field) const;
    QStringList texts() const;
};
