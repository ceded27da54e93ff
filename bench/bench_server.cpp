// bench-server LOCATION: every action of bench-charge's records, bench-query, bench-lists and
// bench-cash in one run, meant for a server (postgresql://…, with 1,000,000 receipts moved
// there by jimian-migrate) but as good on a folder; the same cases, registered once.
#include "BenchWorld.h"

int main(int argc, char* argv[])
{
    return Bench::run(argc, argv, "bench-server", [] {
        Bench::registerChargeTable();
        Bench::registerQueries();
        Bench::registerLists();
        Bench::registerCash();
    });
}
