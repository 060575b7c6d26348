// One frame of the progress page in the middle of the adventure trophy's reveal, headless: the
// spotlight resting, the helix full, ten sparkles and three speech bubbles up; the page's update
// and its drawing into the recording GL (the renderer's own CPU cost). Meant to stay well under
// the 10 ms tick.
#include "game/screens/ProgressScreen.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"

#include "bench/RecordedDrawing.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using namespace Veze;

// Ten points wide per character, as the page's bubbles measure text.
class EvenFont : public Font
{
public:
    EvenFont()
    {
        mAscent = 14;
        mHeight = 18;
    }
    int StringWidth(const VezeString& text) override { return 10 * static_cast<int>(text.size()); }
    Font* Duplicate() const override { return new EvenFont(*this); }
};

void BM_ProgressPageFrameDuringTheAdventureReveal(benchmark::State& state)
{
    Bench::RecordedDrawing drawing;
    Image& image = drawing.mImage;
    SeedVisualRandom(1);
    std::vector<Image**> handles;
    // The page's pictures, the portraits and bubble pieces among them, all one square.
    for (int id = IMAGE_TR_VOVOZE_ADV_ID; id <= IMAGE_TR_VOVOZE_TROPHYROOM_SCREEN_ID; ++id)
        handles.push_back(static_cast<Image**>(gResources[id]));
    handles.push_back(&IMAGE_CATCHERGLOW);
    for (Image** handle : handles)
    {
        if (handle != nullptr)
            *handle = &image;
    }
    EvenFont font;
    FONT_STAGE = &font;
    {
        DaraduvovApp app;
        app.mWidth = 1024;
        app.mHeight = 768;
        DaraduvovApp::mGameLevelPack = 1;
        PlayerInfo player;
        player.mMaxStage[1] = 22;
        player.mProgressStageShown = 11;
        player.mTrophyWon.assign(4, 1);
        player.mTrophyDisplayed = {0, 1, 1, 1};
        app.mCurPlayer = &player;
        ProgressScreen page(app, app, app, app, app.Position(), ProgressScreen::CLOSE_TO_MAIN_MENU);
        page.Resize(0, 0, 1024, 768);
        page.SetState(ProgressScreen::STATE_REVEAL_TROPHY);
        page.mSpotlight.Start({515, 410});
        while (!page.mSpotlight.IsPaused())
            page.mSpotlight.Update();
        for (int i = 0; i < 300; ++i)
            page.mHelix.Update(true);
        for (int i = 0; i < 10; ++i)
            page.mSparkles.push_back({VezeVector2(400.0f + 20 * i, 100.0f), 0});
        for (int slot : {0, 4, 9})
            page.ShowSpeech(slot, L"A line the character says about the new trophy.", -1, 0);
        for (int i = 0; i < 20; ++i)
            page.UpdateBubbles();
        page.mUpdateCnt = 200;
        for (auto _ : state)
        {
            page.mUpdateCnt = 200;
            for (ProgressScreen::Sparkle& sparkle : page.mSparkles)
                sparkle.mAge = 0;
            page.mSpotlight.Update();
            page.mHelix.Update(true);
            page.UpdateBubbles();
            BeginFrame();
            Graphics screen;
            page.Draw(&screen);
            EndFrame();
        }
        app.mCurPlayer = nullptr;
    }
    FONT_STAGE = nullptr;
    DaraduvovApp::mGameLevelPack = 0;
    for (Image** handle : handles)
    {
        if (handle != nullptr)
            *handle = nullptr;
    }
}
BENCHMARK(BM_ProgressPageFrameDuringTheAdventureReveal)->Unit(benchmark::kMicrosecond);

} // namespace
