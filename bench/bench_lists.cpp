// bench-lists LOCATION: the list viewer (open, next page, last page, 全部, a sort by a column,
// export) on the JiMian.dat in the folder LOCATION or on the server at postgresql://…; each
// action beside the engine's best plan for the same answer (BenchWorld.h), then the memory
// while paging through a thousand pages.
#include "BenchWorld.h"

int main(int argc, char* argv[])
{
    return Bench::run(
        argc, argv, "bench-lists", Bench::registerLists, Bench::reportMemoryWhilePaging);
}
