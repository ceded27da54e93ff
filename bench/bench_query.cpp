// bench-query LOCATION: the charge query (fragments, an exact name, a date range), the
// summary of a day, a month, a year and ten years, and the chart's data, on the JiMian.dat in
// the folder LOCATION or on the server at postgresql://…; each action beside the engine's
// best plan for the same answer (BenchWorld.h).
#include "BenchWorld.h"

int main(int argc, char* argv[])
{
    return Bench::run(argc, argv, "bench-query", Bench::registerQueries);
}
