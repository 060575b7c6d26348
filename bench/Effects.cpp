// Cost of the board's effects: 2000 live effects of the shot's kinds (streaks, smoke, flecks,
// bubbles, embers) updated once per tick, and drawn once per frame into the recording GL (the
// renderer's own CPU cost). The update is meant to stay under 1 ms.
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"

#include "bench/RecordedDrawing.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace Veze;

constexpr int kLiveEffects = 2000;

const EffectType kKinds[] = {EffectType::Streak, EffectType::Smoke, EffectType::Fleck, EffectType::Bubble,
                             EffectType::FireballEmber};

// 2000 effects spread over the layers, moving, none ending while the benchmark runs.
void Fill(EffectMgr& mgr)
{
    for (int i = 0; i < kLiveEffects; ++i)
    {
        Effect* e = mgr.AddEffect(kKinds[i % 5], float(i % 800), float((i * 7) % 600), i % 5 - 1, false);
        e->mDuration = 0;
        e->mVelX = 0.001f * float(i % 13);
        e->mVelY = -0.001f * float(i % 7);
        e->mGravity = (i % 3 == 0) ? 0.0001f : 0.0f;
        e->mColor = 0x994411;
        e->mVariant = i % 4;
        e->mSize = i % 4;
    }
}

void BM_UpdateEffects(benchmark::State& state)
{
    EffectMgr mgr;
    Fill(mgr);
    bool slowMo = false;
    for (auto _ : state)
    {
        mgr.Update(slowMo);
        if (slowMo)
            mgr.UpdateSlowMo(0.25f);
        slowMo = state.range(0) != 0;
    }
    state.SetItemsProcessed(state.iterations() * kLiveEffects);
}
BENCHMARK(BM_UpdateEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DrawEffects(benchmark::State& state)
{
    Bench::RecordedDrawing drawing(4, 2, 90);
    Image& image = drawing.mImage;
    Image* const saved[] = {IMAGE_STREAK, IMAGE_SMOKE, IMAGE_FLECK, IMAGE_BUBBLES, IMAGE_EMBER};
    IMAGE_STREAK = IMAGE_SMOKE = IMAGE_FLECK = IMAGE_BUBBLES = IMAGE_EMBER = &image;

    EffectMgr mgr;
    Fill(mgr);
    for (auto _ : state)
    {
        BeginFrame();
        Graphics screen;
        for (int layer = EffectMgr::kMinPriority; layer <= EffectMgr::kMaxPriority; ++layer)
            mgr.Draw(&screen, layer);
        EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kLiveEffects);

    IMAGE_STREAK = saved[0];
    IMAGE_SMOKE = saved[1];
    IMAGE_FLECK = saved[2];
    IMAGE_BUBBLES = saved[3];
    IMAGE_EMBER = saved[4];
}
BENCHMARK(BM_DrawEffects)->Unit(benchmark::kMicrosecond);

} // namespace
