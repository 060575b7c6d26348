// The per-tick overhead every frame pays: one UpdateFrames of the application object with an
// empty widget tree and no music, dialogs or queued deletions.
#include "framework/app/VezeAppBase.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_UpdateFramesEmptyTree(benchmark::State& state)
{
    Veze::VezeAppBase app;
    for (auto _ : state)
        app.UpdateFrames();
    benchmark::DoNotOptimize(app.mUpdateCount);
}
// Target: under 1 us for the framework's own part of a 10 ms update tick (allocating nothing).
BENCHMARK(BM_UpdateFramesEmptyTree)->Unit(benchmark::kNanosecond);

// One frame of the fixed-step clock at 30 frames per second: three or four ticks.
void BM_ProcessFrameAt30Hz(benchmark::State& state)
{
    Veze::ManualFrameClock clock;
    Veze::VezeAppBase app;
    app.SetFrameClock(&clock);
    for (auto _ : state)
    {
        clock.Advance(1.0 / 30.0);
        app.Process(true);
    }
    benchmark::DoNotOptimize(app.mUpdateCount);
}
// Target: under 5 us for the clock and tick loop of one frame at 30 frames per second.
BENCHMARK(BM_ProcessFrameAt30Hz)->Unit(benchmark::kNanosecond);

} // namespace
