// bench-cash LOCATION: the day close of the busiest day (the desk's and its busiest
// operator's) and a month of the trail, on the JiMian.dat in the folder LOCATION (a copy: a
// file without a trail is given one) or on the server at postgresql://…; each action beside
// the engine's best plan for the same answer (BenchWorld.h).
#include "BenchWorld.h"

int main(int argc, char* argv[])
{
    return Bench::run(argc, argv, "bench-cash", Bench::registerCash);
}
