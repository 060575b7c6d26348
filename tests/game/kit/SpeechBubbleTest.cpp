// The speech bubble's states and timings, its text bounds, attach point, arrow clamp and extents,
// on texture-less pieces and a fixed-metric font over the recording GL.
#include "game/kit/SpeechBubble.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/kit/UiKitFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;

// Runs SpeechBubble objects update by update on thirteen small pieces and a fake font, then reads
// back states, geometry and recorded quads. Show and Hide place requests, and Update carries them
// out: it counts down delays, the scale-in and the expiry, and it also composes text and pieces
// into the image that Draw puts out as a single quad. The pieces and the font hang on global
// handles, which the fixture fills before a test makes its bubble and empties afterwards.
class SpeechBubbleTest : public VT::RecordingFixture
{
protected:
    SpeechBubbleTest()
    {
        for (Image& piece : mPieces)
            VT::MakeTestImage(piece, 24, 24);
        // The order fixes each piece's index in mPieces; the text area test relies on number 8
        // being the centre piece.
        Image** handles[13] = {
            &IMAGE_TR_VOVOZE_SPEECH_BR, &IMAGE_TR_VOVOZE_SPEECH_BL, &IMAGE_TR_VOVOZE_SPEECH_B,
            &IMAGE_TR_VOVOZE_SPEECH_TL, &IMAGE_TR_VOVOZE_SPEECH_T,  &IMAGE_TR_VOVOZE_SPEECH_TR,
            &IMAGE_TR_VOVOZE_SPEECH_L,  &IMAGE_TR_VOVOZE_SPEECH_R,  &IMAGE_TR_VOVOZE_SPEECH_C,
            &IMAGE_TR_VOVOZE_SPEECH_BP, &IMAGE_TR_VOVOZE_SPEECH_LP, &IMAGE_TR_VOVOZE_SPEECH_RP,
            &IMAGE_TR_VOVOZE_SPEECH_TP};
        for (int i = 0; i < 13; ++i)
        {
            mHandles[size_t(i)] = handles[i];
            *handles[i] = &mPieces[size_t(i)];
        }
        mFont.mMaxCharHeight = 20;
        FONT_STAGE = &mFont;
    }
    ~SpeechBubbleTest() override
    {
        // The handles are globals and would otherwise point into this fixture's images after those
        // are destroyed.
        for (Image** handle : mHandles)
            *handle = nullptr;
        FONT_STAGE = nullptr;
    }

    static void Run(SpeechBubble& bubble, int updates)
    {
        for (int i = 0; i < updates; ++i)
            bubble.Update();
    }

    std::array<Image, 13> mPieces;
    std::array<Image**, 13> mHandles{};
    VT::FakeFont mFont{12, 16};
};

TEST_F(SpeechBubbleTest, PopsInOnTheSixteenthUpdateAndExpiresAfterItsTime)
{
    SpeechBubble bubble;
    bubble.SetExpireTime(100);
    EXPECT_FALSE(bubble.Hide(0)) << "not shown";
    ASSERT_TRUE(bubble.Show(0));
    EXPECT_FALSE(bubble.Show(0)) << "already showing";
    EXPECT_FALSE(bubble.Hide(0)) << "still showing";
    // Both ends of each span are checked: still showing after 15 updates and shown after 16, still
    // shown after 99 more and hiding after 100, still hiding after 10 and hidden after 11.
    Run(bubble, 15);
    EXPECT_EQ(bubble.GetState(), SpeechBubble::STATE_SHOWING);
    bubble.Update();
    EXPECT_EQ(bubble.GetState(), SpeechBubble::STATE_SHOWN);
    EXPECT_FALSE(bubble.Show(0));
    Run(bubble, 99);
    EXPECT_EQ(bubble.GetState(), SpeechBubble::STATE_SHOWN);
    bubble.Update();
    EXPECT_EQ(bubble.GetState(), SpeechBubble::STATE_HIDING);
    EXPECT_FALSE(bubble.Hide(0)) << "already hiding";
    EXPECT_FALSE(bubble.Show(0)) << "still hiding";
    Run(bubble, 10);
    EXPECT_EQ(bubble.GetState(), SpeechBubble::STATE_HIDING);
    bubble.Update();
    EXPECT_TRUE(bubble.IsHidden());
}

TEST_F(SpeechBubbleTest, ExpireTimeZeroHidesAtOnceAndMinusOneNever)
{
    SpeechBubble once;
    once.SetExpireTime(0);
    once.Show(0);
    // Sixteen updates pop the bubble in, and the seventeenth finds its time of 0 already used up.
    Run(once, 17);
    EXPECT_EQ(once.GetState(), SpeechBubble::STATE_HIDING);

    SpeechBubble forever;
    forever.Show(0);
    Run(forever, 1000);
    EXPECT_EQ(forever.GetState(), SpeechBubble::STATE_SHOWN);
    EXPECT_TRUE(forever.Hide(0));
}

TEST_F(SpeechBubbleTest, ADelayedShowWaitsThenTakesItsFirstStep)
{
    SpeechBubble bubble;
    // Show accepts the request at once, but the state stays hidden until the fifth update. That
    // update both enters the showing state and advances the scale, so the delay costs no extra
    // update.
    ASSERT_TRUE(bubble.Show(5));
    for (int i = 0; i < 4; ++i)
    {
        bubble.Update();
        EXPECT_TRUE(bubble.IsHidden());
        EXPECT_TRUE(bubble.IsStatePending());
    }
    bubble.Update();
    EXPECT_EQ(bubble.GetState(), SpeechBubble::STATE_SHOWING);
    EXPECT_FALSE(bubble.IsStatePending());
    EXPECT_GT(bubble.mShowScale.GetInVal(), 0.0);
}

TEST_F(SpeechBubbleTest, TheTextAreaTakesTheFullWidthAndAtLeastTheMinimumHeight)
{
    SpeechBubble bubble;
    bubble.SetText(L"Hi", mFont, Color(0, 0, 0));
    EXPECT_EQ(bubble.mTextWidth, 200);
    // The single line is lower than 90, so the minimum wins. With the 24-unit pieces around it the
    // extents come to 248 by 138.
    bubble.SetMinTextHeight(90);
    EXPECT_EQ(bubble.mTextHeight, 90);
    EXPECT_EQ(VT::Fields(bubble.GetExtents()), (std::vector<int>{0, 0, 24 + 200 + 24, 24 + 90 + 24}));

    VT::MakeTestImage(mPieces[8], 260, 24); // a centre piece wider than the text area
    SpeechBubble wide;
    wide.SetText(L"Hi", mFont, Color(0, 0, 0));
    EXPECT_EQ(wide.mTextWidth, 260);
}

TEST_F(SpeechBubbleTest, NegativePaddingWrapsWiderAndWritesIntoTheFrame)
{
    // 21 characters of 10 units: one line at 210, two at 200.
    const VezeString text = L"aaaaaaaaaa aaaaaaaaaa";
    Graphics g;
    g.SetFont(&mFont);
    const int oneLine = g.GetWordWrappedHeight(210, text, 20, nullptr, -1);
    ASSERT_LT(oneLine, g.GetWordWrappedHeight(200, text, 20, nullptr, -1));
    // The default padding of -5 a side widens the wrap from 200 to 210, so the text fits on one
    // line, and takes 10 off the height. With padding 0, set further down, it wraps at 200 again.
    SpeechBubble bubble;
    bubble.SetText(text, mFont, Color(0, 0, 0));
    EXPECT_EQ(bubble.mTextHeight, oneLine - 10);
    // Composed, the line starts 5 units into the 24-unit frame.
    std::vector<std::string> draws;
    // The text is drawn while Update composes the image, even though the bubble is not shown. The
    // pointer is taken back afterwards because the font outlives this local list.
    mFont.mDraws = &draws;
    bubble.Update();
    mFont.mDraws = nullptr;
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].substr(0, draws[0].find(',')), "aaaaaaaaaa aaaaaaaaaa 19");
    bubble.SetFontPadding(0, 0);
    EXPECT_EQ(bubble.mTextHeight, g.GetWordWrappedHeight(200, text, 20, nullptr, -1));
}

TEST_F(SpeechBubbleTest, MovePutsTheArrowTipOnThePointAndKeepsItsPlacement)
{
    SpeechBubble bubble;
    bubble.SetText(L"Hello", mFont, Color(0, 0, 0));
    bubble.Move(500, 400, SpeechBubble::ARROW_BOTTOM_LEFT, 3, 4);
    const float attachX = float(24 - 24 + PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X + 3);
    const float attachY = float(24 + 24 + bubble.mTextHeight - PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y + 4);
    EXPECT_EQ(bubble.mAttachPoint.x, attachX);
    EXPECT_EQ(bubble.mAttachPoint.y, attachY);
    // The attach point is the arrow tip relative to the bubble's corner, so corner plus attach
    // point gives the requested spot, apart from the cut to whole units.
    EXPECT_EQ(bubble.mX, int(500 - attachX));
    EXPECT_EQ(bubble.mY, int(400 - attachY));

    // ARROW_KEEP disregards the two zeros as well: the offsets stay 3 and 4, so the attach point
    // does not change and just the corner moves.
    bubble.Move(100, 50, SpeechBubble::ARROW_KEEP, 0, 0);
    EXPECT_EQ(bubble.mArrowPlacement, SpeechBubble::ARROW_BOTTOM_LEFT);
    EXPECT_EQ(bubble.mArrowOffsetX, 3);
    EXPECT_EQ(bubble.mAttachPoint.x, attachX);
    EXPECT_EQ(bubble.mX, int(100 - attachX));
    EXPECT_EQ(bubble.mY, int(50 - attachY));
    // The extents ignore the arrow.
    EXPECT_EQ(bubble.GetExtents().mHeight, 24 + bubble.mTextHeight + 24);
}

TEST_F(SpeechBubbleTest, AClampedSideArrowKeepsItsTipAndMovesTheFrame)
{
    SpeechBubble bubble;
    bubble.SetText(L"Hello", mFont, Color(0, 0, 0));
    // Pushed far below the frame: the arrow stops at the end of its range.
    bubble.Move(300, 300, SpeechBubble::ARROW_LEFT_UPPER, 0, 200);
    const int frameY = bubble.mY;
    // The clamp comes in Update, not in Move. It reduces the attach point's y and raises mY by the
    // same amount, which leaves their sum at 300.
    const float tipY = float(bubble.mY) + bubble.mAttachPoint.y;
    bubble.Update();
    EXPECT_GT(bubble.mY, frameY) << "the frame moved down towards the tip";
    EXPECT_EQ(float(bubble.mY) + bubble.mAttachPoint.y, tipY) << "the tip stayed";
    EXPECT_EQ(tipY, 300.0f);
}

TEST_F(SpeechBubbleTest, DrawsNothingHiddenAndTheWholeImageOnceShown)
{
    SpeechBubble bubble;
    bubble.SetText(L"Hello", mFont, Color(0, 0, 0));
    bubble.Move(300, 300, SpeechBubble::ARROW_BOTTOM_LEFT, 0, 0);
    bubble.Update();
    // Composing in Update may have drawn too, so the record is cleared to leave just what Draw
    // sends.
    mGL.ClearRecord();
    Graphics g;
    bubble.Draw(&g, 0, 0);
    EXPECT_TRUE(VT::DrawnQuads(mGL).empty());
    bubble.Show(0);
    // Sixteen updates bring the bubble to full scale, so the quad spans the frame's whole 248
    // units.
    Run(bubble, 16);
    mGL.ClearRecord();
    bubble.Draw(&g, 10, 20);
    const std::vector<VT::Quad> quads = VT::DrawnQuads(mGL);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].mRight - quads[0].mLeft, 24 + 200 + 24, 1.0);
    EXPECT_NEAR(quads[0].mLeft, bubble.mX + 10, 1.0);
}

} // namespace
} // namespace Veze
