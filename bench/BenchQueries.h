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

// What the query window reads: every hit up to 1000, or the count and the first page.
inline void readAsTheQueryWindow(
    benchmark::State& state, Database& db, const std::function<ListSource()>& make)
{
    for (auto _ : state) {
        ListPager pager(db, make());
        QList<ListRow> rows;
        bool more = false;
        benchmark::DoNotOptimize(fFind::readHits(pager, rows, more));
        benchmark::DoNotOptimize(rows);
    }
}
