// Smallest benchmark: the cost of taking and dropping a reference.
#include "framework/data/RefCount.h"

#include <benchmark/benchmark.h>

static void BM_SmartPtrCopy(benchmark::State& state)
{
    struct Counted : Veze::RefCount
    {
    };
    Veze::SmartPtr<Counted> held(new Counted);
    for (auto _ : state)
    {
        Veze::SmartPtr<Counted> copy(held);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_SmartPtrCopy);
