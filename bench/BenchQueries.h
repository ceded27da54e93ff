#pragma once

#include "ChargeSearch.h"
#include "Database.h"
#include "ListPager.h"
#include "fFind.h"

#include <benchmark/benchmark.h>
#include <functional>

// The query window's input with only a name typed.
inline ChargeSearchInput nameSearch(const QString& name)
{
    ChargeSearchInput in;
    in.name = name;
    return in;
}

// What the query window reads: the count, then every hit up to 1000, or the first page.
inline void readAsTheQueryWindow(
    benchmark::State& state, Database& db, const std::function<ListSource()>& make)
{
    for (auto _ : state) {
        ListPager pager(db, make());
        pager.open();
        QList<ListRow> rows;
        pager.first(pager.count() <= fFind::ownListLimit ? fFind::ownListLimit : 100, rows);
        benchmark::DoNotOptimize(rows);
    }
}
