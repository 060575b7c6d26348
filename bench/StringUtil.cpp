// Calls per second of the string helpers that run every frame: digit grouping of scores and
// wide formatting of interface texts.
#include "framework/util/StringUtil.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_CommaSeperate(benchmark::State& state)
{
    int value = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Veze::CommaSeperate(value));
        value ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}
// Target: under 1 us a call (scores are formatted every frame).
BENCHMARK(BM_CommaSeperate)->Arg(7)->Arg(123456)->Arg(2147483647);

void BM_StrFormatWide(benchmark::State& state)
{
    const std::wstring name = L"Player One";
    int score = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Veze::StrFormat(L"Stage %d-%d: %S scored %d", 3, 5, name.c_str(), score));
        ++score;
    }
    state.SetItemsProcessed(state.iterations());
}
// Target: under 1 us a call.
BENCHMARK(BM_StrFormatWide);

void BM_StrFormatWideLong(benchmark::State& state)
{
    const std::wstring text(1500, L'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(Veze::StrFormat(L"%S", text.c_str()));
    state.SetItemsProcessed(state.iterations());
}
// Target: under 5 us a call.
BENCHMARK(BM_StrFormatWideLong);

} // namespace
