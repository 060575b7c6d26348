// Reading curved values whose curves are cached: the table blend of a plain curve and the Hermite
// piece of a tangent curve, each read a million times at moving in-values.
#include "game/curves/CurvedVal.h"

#include <benchmark/benchmark.h>

namespace
{

void ReadMillion(benchmark::State& state, const char* curve)
{
    Veze::CurvedVal value;
    value.SetCurve(curve);
    for (auto _ : state)
    {
        double sum = 0;
        for (int i = 0; i < 1000000; ++i)
            sum += value.GetOutVal(static_cast<double>(i & 1023) / 1024.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

void BM_CachedTableCurveRead(benchmark::State& state)
{
    ReadMillion(state, "b#0,1,0,1,#J~y  [b    #");
}
// No target of the game: curves are read inside the 10 ms update tick; this shows the cost of a
// read (the table and the Hermite forms) should a change make it grow.
BENCHMARK(BM_CachedTableCurveRead)->Unit(benchmark::kMillisecond);

void BM_CachedHermiteCurveRead(benchmark::State& state)
{
    ReadMillion(state, "b+0,1,0,1,####J~###yyl4>        [####");
}
// No target of the game, as above.
BENCHMARK(BM_CachedHermiteCurveRead)->Unit(benchmark::kMillisecond);

} // namespace
