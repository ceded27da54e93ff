#pragma once

#include "ListSource.h"

class FeeCategories;

// The lists of charges: 单号, the names, sex, birth date and charge date, one column per
// enabled fee category (under its display name), and 合计.
namespace ChargeListSource {

ListSource make(const FeeCategories& categories, const QString& condition = {},
    const QVariantList& values = {}, const QList<ListSource::OrderKey>& order = {});

// Every charge, newest charge date first: the list of 【列表查看】 and 列表.
ListSource allCharges(const FeeCategories& categories);

} // namespace ChargeListSource
