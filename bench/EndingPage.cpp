// One frame of the adventure's ending page with three bursts of fireworks alive: the page's
// update (rocket, sparks, credits scroll) and its drawing into the recording GL (the renderer's
// own CPU cost). Meant to stay well under the 10 ms tick.
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/StageMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/screens/StoryScreen.h"

#include "bench/RecordedDrawing.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace Veze;

void BM_EndingPageFrameWithThreeBursts(benchmark::State& state)
{
    Bench::RecordedDrawing drawing;
    Image& image = drawing.mImage;
    Image** const handles[] = {&IMAGE_STORY_ROCKETFIRE, &IMAGE_STORY_BIGSPARKLE, &IMAGE_STORY_NUKESTREAK,
                               &IMAGE_STORY_FIRESTREAK, &IMAGE_STORY_ROCKET};
    for (Image** handle : handles)
        *handle = &image;
    {
        DaraduvovApp app;
        app.mWidth = 1024;
        app.mHeight = 768;
        StoryScreen page(app, app, app, app, app, app.Position(), app.Settings(), true);
        page.Resize(0, 0, 1024, 768);
        StageInfo stage;
        stage.mStoryLists[0] = {{L"Title", -1}, {L"Thanks", -1}, {L"Made by us", 1}};
        page.mStageInfo = &stage;
        for (int burst = 0; burst < 3; ++burst)
        {
            page.mRocketX = 200.0f + 300.0f * burst;
            page.mRocketY = 300.0f;
            page.SpawnFireworks();
        }
        page.mLaunchDelay = 1 << 30; // the bursts stay the ones alive
        for (auto _ : state)
        {
            for (Particle* p : page.mParticles)
                p->mAge = 0; // keep all three bursts alive
            page.UpdateWin();
            BeginFrame();
            Graphics screen;
            page.DrawWin(&screen);
            EndFrame();
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page.mParticles.size()));
    }
    for (Image** handle : handles)
        *handle = nullptr;
}
BENCHMARK(BM_EndingPageFrameWithThreeBursts)->Unit(benchmark::kMicrosecond);

} // namespace
