// The level picker's grid: one frame drawn on headless Mesa (llvmpipe) with the grid scrolled to
// its middle, over a catalogue of both editions' 115 levels, in milliseconds per frame, each frame
// waited for by reading a pixel back. Rows outside the scroll area are skipped.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/StageMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/LevelThumbnailsWidget.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace Veze
{
namespace
{

// Times drawing a LevelThumbnailsWidget inside a scroll area of 852 x 500. FillCatalogue first
// puts 23 stages of five levels, 115 in all, into the app's stage manager, and the widget is then
// built from that app. Set-up runs in a fixed order: GL context, screen size and graphics, the
// global image pointers, the catalogue and grid metrics, then the widgets. The timed loop covers a
// whole frame, from BeginFrame to the pixel read.
constexpr int kStages = 23;
constexpr int kViewWidth = 852;
constexpr int kViewHeight = 500;

void FillCatalogue(StageMgr& stages)
{
    for (int s = 0; s < kStages; ++s)
    {
        SmartPtr<StageInfo> stage(new StageInfo());
        for (int l = 0; l < 5; ++l)
        {
            SmartPtr<LevelInfo> level(new LevelInfo());
            level->mStageNum = s;
            level->mLevelNum = l;
            // Stage and level numbers both go into the name, from "s0l0" to "s22l4", so no two
            // levels share a key in mLevelMap. The map and the stage's list point at the same
            // LevelInfo.
            level->mLevelName = "s" + std::to_string(s) + "l" + std::to_string(l);
            level->mDisplayName = L"Level";
            stage->mLevels.push_back(level);
            stages.mLevelMap[level->mLevelName] = level;
        }
        stages.mStages.push_back(stage);
    }
}

void BM_LevelGridFrame(benchmark::State& state)
{
    HeadlessGLContext context;
    if (!context.Create())
    {
        state.SkipWithError("no headless EGL display");
        return;
    }
    SetScreenSize(768, 1024);
    SetWorldRotation(0);
    InitGraphics();
    gPhysicalDisplayHeight = 768;
    MemoryImage sheet;
    // 600 x 1080 pixels, cut by the counts below into 60 cels of 120 x 90. Both thumbnail globals
    // share this one sheet.
    sheet.Create(5 * 120, 12 * 90, PixelFormat_RGBA8888);
    sheet.mNumCols = 5;
    sheet.mNumRows = 12;
    MemoryImage box;
    box.Create(30, 30, PixelFormat_RGBA8888);
    IMAGE_LS_THUMBNAILS_GORVEL = &sheet;
    IMAGE_LS_THUMBNAILS_VOVOZE = &sheet;
    IMAGE_DLG_GROUPRECT = &box;
    {
        // This inner scope destroys the app and the widgets while the images they may draw from
        // still exist and the globals still point at them.
        DaraduvovApp app;
        FillCatalogue(app.Stages());
        ComputeLevelGridMetrics();
        ZozuvaScrollWidget area;
        auto* grid = new LevelThumbnailsWidget(&app, app.Position(), app, app, nullptr);
        area.AddWidget(grid);
        area.Resize(0, 0, kViewWidth, kViewHeight);
        const int height = (LevelGrid::ROW_HEIGHT + LEVEL_SCREEN_STAGE_ROW_GAP) * 13;
        grid->Resize(0, 0, LevelGrid::THUMB_STAGE_WIDTH + kViewWidth, height);
        area.ClientSizeChanged();
        // The offset is negative because the content moves up. Half of the height that does not
        // fit puts the view at the middle: a grid 2500 high would give -(2500 - 500) / 2 = -1000.
        area.SetScrollOffset(CGPointMake(0.0f, -static_cast<float>(height - kViewHeight) / 2.0f), false);
        for (auto _ : state)
        {
            BeginFrame();
            Graphics screen;
            // Draw is called on the grid directly, not through the scroll area, so the grid's own
            // y position has to be applied here.
            screen.Translate(0, grid->mY);
            grid->Draw(&screen);
            EndFrame();
            SwitchToMainContext();
            benchmark::DoNotOptimize(context.ReadPixels(context.MainFrameBuffer(), 0, 0, 1, 1));
        }
    }
    // The images are locals of this function, so the globals would dangle after it returns.
    IMAGE_LS_THUMBNAILS_GORVEL = nullptr;
    IMAGE_LS_THUMBNAILS_VOVOZE = nullptr;
    IMAGE_DLG_GROUPRECT = nullptr;
}
// Target: a frame inside the 33 ms of the 30 frames-per-second loop.
BENCHMARK(BM_LevelGridFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Veze
