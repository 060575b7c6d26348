// The scroll area's shadows (where, how tinted, when) and the score pod's ticker (its timing,
// its text image and its clipped drawing), on the recording GL.
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/MarqueeWidget.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "tests/framework/graphics/FontFixture.h"
#include "tests/game/kit/UiKitFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;

constexpr uint32_t kContent = 0xFF00FF00;
constexpr uint32_t kDefaultTint = 0xFF400810; // (16, 8, 64) opaque, as drawn

class ZozuvaScrollWidgetTest : public VT::RecordingFixture
{
protected:
    ZozuvaScrollWidgetTest()
    {
        VT::ShapeImage(mTop, 16, 40, 11);
        VT::ShapeImage(mBottom, 16, 30, 12);
        IMAGE_DLG_SCROLLSHADOW_TOP = &mTop;
        IMAGE_DLG_SCROLLSHADOW_BOTTOM = &mBottom;
        mManager.Resize(1024, 768);
        // A page at the screen's origin holding the area at (30, 40), 300 by 200, with a taller
        // page of content.
        mDialog.Resize(0, 0, 500, 400);
        mScroll = new ZozuvaScrollWidget();
        mScroll->Resize(30, 40, 300, 200);
        mScroll->AddWidget(new VT::SolidWidget(Color(0, 255, 0)));
        mScroll->mClient->Resize(0, 0, 300, 600);
        mScroll->ClientSizeChanged();
        mDialog.AddWidget(mScroll);
        mManager.AddWidget(&mDialog);
    }
    ~ZozuvaScrollWidgetTest() override
    {
        mManager.RemoveWidget(&mDialog);
        mDialog.RemoveWidget(mScroll);
        delete mScroll;
        IMAGE_DLG_SCROLLSHADOW_TOP = nullptr;
        IMAGE_DLG_SCROLLSHADOW_BOTTOM = nullptr;
    }

    std::vector<VT::Quad> DrawFrame()
    {
        mGL.ClearRecord();
        mManager.DrawScreen();
        return VT::DrawnQuads(mGL);
    }

    Image mTop;
    Image mBottom;
    WidgetManager mManager{nullptr};
    Widget mDialog;
    ZozuvaScrollWidget* mScroll = nullptr;
};

// The shadows stand at the area's edges on the screen, the parent's place added. Their clip is
// the area's rectangle at its place in the parent, not moved by the parent: a parent at the
// screen's origin shows them whole, one elsewhere cuts them to the overlap of the two.
TEST_F(ZozuvaScrollWidgetTest, ShadowsSpanTheAreaAndAreCutToItsRectangleAtTheScreensOrigin)
{
    EXPECT_EQ(mScroll->mShadowColor, 0x00100840);
    const auto Corners = [](const VT::Quad& quad) {
        return std::vector<float>{quad.mLeft, quad.mTop, quad.mRight, quad.mBottom};
    };

    // At the origin the area is (30, 40) to (330, 240): the top shadow hangs 20 rows above it,
    // the bottom one 20 below, both cut at its edges.
    auto quads = DrawFrame();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].mColour, kContent);
    EXPECT_EQ(quads[1].mTexture, 11u);
    EXPECT_EQ(quads[1].mColour, kDefaultTint);
    EXPECT_EQ(Corners(quads[1]), (std::vector<float>{30, 40, 330, 60}));
    EXPECT_EQ(quads[2].mTexture, 12u);
    EXPECT_EQ(Corners(quads[2]), (std::vector<float>{30, 230, 330, 240}));

    // The parent at (200, 150): the area is (230, 190) to (530, 390) and the clip stays at
    // (30, 40) to (330, 240). The top shadow (230, 170) to (530, 210) keeps its left part; the
    // bottom one, (230, 380) to (530, 410), lies wholly outside.
    mDialog.Resize(200, 150, 500, 400);
    quads = DrawFrame();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].mTexture, 11u);
    EXPECT_EQ(Corners(quads[1]), (std::vector<float>{230, 170, 330, 210}));
}

TEST_F(ZozuvaScrollWidgetTest, ShadowsAreDrawnOncePerFrameOverTheContentInTheirTint)
{
    mScroll->mDrawTopShadow = false;
    mScroll->mShadowColor = int(0x80FF0000);
    for (int frame = 0; frame < 2; ++frame)
    {
        const auto quads = DrawFrame();
        ASSERT_EQ(quads.size(), 2u) << frame;
        EXPECT_EQ(quads[0].mColour, kContent);
        EXPECT_EQ(quads[1].mTexture, 12u);
        EXPECT_EQ(quads[1].mColour, 0x80000080u) << "premultiplied half red";
    }
}

TEST_F(ZozuvaScrollWidgetTest, WithBothShadowsOffTheOverlayLeavesTheContextAsFound)
{
    mScroll->mDrawTopShadow = false;
    mScroll->mDrawBottomShadow = false;
    EXPECT_EQ(DrawFrame().size(), 1u);
    Graphics g;
    g.SetClipRect(5, 6, 7, 8);
    g.SetColorizeImages(true);
    mScroll->DrawOverlay(&g);
    EXPECT_EQ(VT::Fields(g.mClipRect), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_TRUE(g.GetColorizeImages());
    mScroll->mDrawTopShadow = true;
    g.SetColorizeImages(false);
    mScroll->DrawOverlay(&g);
    EXPECT_EQ(VT::Fields(g.mClipRect), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_FALSE(g.GetColorizeImages());
}

// ---- the ticker

class MarqueeWidgetTest : public VT::RecordingFixture
{
protected:
    MarqueeWidgetTest() { mMarquee.Resize(100, 20, 200, 20); }

    // The offset after each of the given update counts, counted from now.
    std::map<int, int> OffsetsAfter(const std::vector<int>& updates)
    {
        std::map<int, int> offsets;
        int done = 0;
        for (int until : updates)
        {
            for (; done < until; ++done)
                mMarquee.Update();
            offsets[until] = mMarquee.mScrollOffset;
        }
        return offsets;
    }

    VT::FakeFont mFont{16, 20};
    MarqueeWidget mMarquee{&mFont, 240, 3, 30, 240, -1};
};

TEST_F(MarqueeWidgetTest, APassPausesFirstStepsEveryThirdTickPausesAtEachLineAndRestsOnTheLast)
{
    mMarquee.SetText(L"one\ntwo\nthree", -1);
    EXPECT_EQ(mMarquee.mScrollLength, 60);
    EXPECT_EQ(mMarquee.mLineStep, 20);
    mMarquee.SetRepeats(1);
    mMarquee.Reset();
    EXPECT_EQ(
        OffsetsAfter({241, 242, 299, 330, 331, 388, 2000}),
        (std::map<int, int>{{241, 0}, {242, 1}, {299, 20}, {330, 20}, {331, 21}, {388, 40}, {2000, 40}}));
    // Another pass once re-armed: the end pause runs out, then the text scrolls on and wraps.
    mMarquee.Reset();
    mMarquee.SetRepeats(0);
    EXPECT_EQ(OffsetsAfter({240, 242, 299, 300}),
              (std::map<int, int>{{240, 40}, {242, 41}, {299, 0}, {300, 0}}));
}

TEST_F(MarqueeWidgetTest, RepeatsTakeEffectAtResetAndPausingFreezesMidStep)
{
    mMarquee.SetText(L"one\ntwo\nthree", -1);
    mMarquee.SetRepeats(0);
    EXPECT_EQ(OffsetsAfter({242}).at(242), 1) << "forever until Reset";
    mMarquee.Update();
    mMarquee.Pause();
    const int countdown = mMarquee.mStepCountdown;
    for (int i = 0; i < 50; ++i)
        mMarquee.Update();
    EXPECT_EQ(mMarquee.mStepCountdown, countdown);
    mMarquee.Resume();
    mMarquee.Update();
    mMarquee.Update();
    EXPECT_EQ(mMarquee.mScrollOffset, 2);
}

TEST_F(MarqueeWidgetTest, ATextOfAnotherHeightRestartsWithTheStandardTimingOneOfTheSameGoesOn)
{
    MarqueeWidget quick(&mFont, 10, 1, 5, 10, -1);
    quick.Resize(0, 0, 200, 20);
    quick.SetText(L"a\nb\nc", -1);
    for (int i = 0; i < 24; ++i)
        quick.Update();
    EXPECT_EQ(quick.mScrollOffset, 15);
    MemoryImage* image = quick.mTextImage;
    quick.SetText(L"d\ne\nf", 1);
    EXPECT_EQ(quick.mTextImage, image);
    EXPECT_EQ(quick.mScrollOffset, 15);
    EXPECT_EQ(quick.mStepDelay, 1);

    quick.SetText(L"g\nh", 0);
    EXPECT_EQ(quick.mScrollOffset, 0);
    EXPECT_EQ(quick.mScrollLength, 40);
    EXPECT_EQ((std::vector<int>{quick.mFirstPause, quick.mStepDelay, quick.mLinePause, quick.mEndPause,
                                quick.mPauseCountdown, quick.mStepCountdown}),
              (std::vector<int>{240, 3, 30, 240, 240, 3}));
    ASSERT_NE(quick.mTextImage, nullptr);
    EXPECT_EQ(quick.mTextImage->GetHeight(), 40);
}

TEST_F(MarqueeWidgetTest, ATextOfNoHeightMakesNoImageAndDrawsNothing)
{
    mMarquee.SetText(L"one", -1);
    ASSERT_NE(mMarquee.mTextImage, nullptr);
    mMarquee.SetText(L"", -1);
    EXPECT_EQ(mMarquee.mTextImage, nullptr);
    mGL.ClearRecord();
    Graphics g;
    mMarquee.Draw(&g);
    EXPECT_TRUE(VT::DrawnQuads(mGL).empty());
}

TEST_F(MarqueeWidgetTest, DrawingScrollsTwoCopiesOfTheImageInsideTheScorePodBand)
{
    mMarquee.SetText(L"one\ntwo\nthree", -1);
    const unsigned texture = mMarquee.mTextImage->mTexture;
    mMarquee.mScrollOffset = 50;
    mGL.ClearRecord();
    Graphics g;
    g.Translate(100, 20);
    mMarquee.Draw(&g);
    const auto quads = VT::DrawnQuads(mGL);
    const float bandTop = float(BOARD_SCORE_POD_Y + BOARD_SCORE_POD_CLIP_OFFSET_Y);
    const float bandBottom = bandTop + float(BOARD_SCORE_POD_CLIP_HEIGHT);
    // The image at 20 - 50 reaches down to 30; its copy starts there and is cut at the band.
    ASSERT_EQ(quads.size(), 2u);
    for (const VT::Quad& q : quads)
        EXPECT_EQ(q.mTexture, texture);
    EXPECT_EQ((std::vector<float>{quads[0].mTop, quads[0].mBottom}), (std::vector<float>{bandTop, 30}));
    EXPECT_EQ((std::vector<float>{quads[1].mTop, quads[1].mBottom}), (std::vector<float>{30, bandBottom}));
    EXPECT_EQ(quads[0].mLeft, 100.0f);
}

} // namespace
} // namespace Veze
