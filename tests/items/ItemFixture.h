#pragma once

#include "CoreTestEnvironment.h"
#include "Money.h"

#include <QStringList>

// Writes fee items straight into the test database: number, name, pinyin code, price
// in yuan as text (empty for none), category; the unit is 支.
inline void addItems(CoreTestEnvironment& env, const QList<QStringList>& items)
{
    for (const QStringList& item : items) {
        const QVariant price
            = item.at(3).isEmpty() ? QVariant() : QVariant(Money::leading(item.at(3)).units());
        env.sql(QStringLiteral("INSERT INTO XiangMu (编号,名称,拼音码,单价,单位,费用归类) "
                               "VALUES (?,?,?,?,'支',?)"),
            { item.at(0), item.at(1), item.at(2), price, item.at(4) });
    }
}

// A small catalogue with the characters a search must take literally: a quote, % and _.
inline void addSampleItems(CoreTestEnvironment& env)
{
    addItems(env,
        {
            { "1", "乙肝疫苗(10μg)", "ygym10g", "12.5", "疫苗款" },
            { "YM002", "卡介苗", "kjm", "25", "疫苗款" },
            { "A100", "阿莫西林胶囊", "amxljn", "8.8", "其它" },
            { "yg", "乙肝免疫球蛋白", "ygmyqdb", "180", "疫苗款" },
            { "X5", "50%葡萄糖", "50%ptt", "3", "其它" },
            { "Q1", "O'Brien试剂", "O'Briensj", "0", "挂号费" },
            { "Z_1", "a_b液", "a_by", "", "材料费" },
            { "12", "狂犬病疫苗", "kqbym", "260", "疫苗款" },
        });
}
