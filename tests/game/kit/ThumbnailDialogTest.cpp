// The card flip's faces, sizes and travel, the thumbnail dialog's layout, flips, dim and
// buttons, and the pulse of the two-face button, read back from the recording GL.
#include "game/kit/ThumbnailDialog.h"
#include "framework/graphics/MemoryImage.h"
#include "game/kit/GameButton.h"
#include "game/kit/ImageFlipper.h"
#include "game/kit/ZozuvaButton.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/kit/UiKitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;

// The bounds of everything drawn, and the texture of the last quad.
struct Footprint
{
    // The bounds start inverted so the first quad replaces each of them. With no quads they stay
    // inverted and Width() is hugely negative, so a test of an empty draw should look at mQuads
    // alone.
    float mLeft = 1e9f;
    float mTop = 1e9f;
    float mRight = -1e9f;
    float mBottom = -1e9f;
    unsigned mTexture = 0;
    size_t mQuads = 0;
    float Width() const { return mRight - mLeft; }
    float Height() const { return mBottom - mTop; }
};

// Each quad overwrites the texture, so mTexture speaks for the whole draw only when the quads
// share one.
Footprint FootprintOf(const std::vector<VT::Quad>& quads)
{
    Footprint f;
    for (const VT::Quad& q : quads)
    {
        f.mLeft = std::min(f.mLeft, q.mLeft);
        f.mTop = std::min(f.mTop, q.mTop);
        f.mRight = std::max(f.mRight, q.mRight);
        f.mBottom = std::max(f.mBottom, q.mBottom);
        f.mTexture = q.mTexture;
    }
    f.mQuads = quads.size();
    return f;
}

class FlipTest : public VT::RecordingFixture
{
protected:
    FlipTest()
    {
        // The images have the sizes of mFromRect and mToRect, and two different texture numbers so
        // that a recorded quad tells which face was drawn.
        VT::MakeTestImage(mFront, 64, 48);
        mFront.mTexture = 11;
        VT::MakeTestImage(mBack, 400, 300);
        mBack.mTexture = 12;
    }

    Footprint DrawFlip(ImageFlipper& flipper)
    {
        // Clearing first limits the footprint to this one draw.
        mGL.ClearRecord();
        Graphics g;
        flipper.Draw(&g);
        return FootprintOf(VT::DrawnQuads(mGL));
    }

    // The texture fraction u of the leftmost drawn column.
    float LeftmostU(ImageFlipper& flipper)
    {
        mGL.ClearRecord();
        Graphics g;
        flipper.Draw(&g);
        const std::vector<VT::Quad> quads = VT::DrawnQuads(mGL);
        // The result is dereferenced without a check, so the flipper must have a flip to draw; a
        // new one draws no quads.
        const auto left =
            std::min_element(quads.begin(), quads.end(),
                             [](const VT::Quad& a, const VT::Quad& b) { return a.mLeft < b.mLeft; });
        return left->mU;
    }

    Image mFront;
    Image mBack;
    // The centres are (132, 224) here and (500, 250) below, so a flip between the two has to
    // travel as well as turn and grow.
    const TRect<int> mFromRect{100, 200, 64, 48};
    const TRect<int> mToRect{300, 100, 400, 300};
};

TEST_F(FlipTest, ANewFlipperIsCompleteAndDrawsNothing)
{
    ImageFlipper flipper;
    EXPECT_EQ(flipper.GetPercentComplete(), 100.0f);
    EXPECT_EQ(DrawFlip(flipper).mQuads, 0u);
    flipper.Update();
    EXPECT_EQ(flipper.GetPercentComplete(), 100.0f);
}

TEST_F(FlipTest, ProjectionDividesByDepth)
{
    // Both coordinates double, by 800 / 400 = 2, while the texture coordinates pass through
    // unchanged.
    const TriVertex v = Project2D(10, 5, 400, 800, 0.25f, 0.75f);
    EXPECT_FLOAT_EQ(v.x, 20.0f);
    EXPECT_FLOAT_EQ(v.y, 10.0f);
    EXPECT_FLOAT_EQ(v.u, 0.25f);
    EXPECT_FLOAT_EQ(v.v, 0.75f);
}

TEST_F(FlipTest, TurnsFromTheFrontInItsRectangleToTheBackInTheOther)
{
    ImageFlipper flipper;
    flipper.StartFlip(&mFront, mFromRect, &mBack, mToRect, ImageFlipper::FLIP_FORWARD, 25);
    // Before the first update: the front at its first size, on the second centre.
    Footprint f = DrawFlip(flipper);
    EXPECT_EQ(f.mTexture, 11u);
    // One face is drawn in many pieces, which is why the bounds are gathered over all the quads.
    EXPECT_EQ(f.mQuads, 256u);
    EXPECT_NEAR(f.Width(), 64, 0.2);
    EXPECT_NEAR((f.mLeft + f.mRight) / 2, 500, 0.2);
    EXPECT_NEAR((f.mTop + f.mBottom) / 2, 250, 0.2);

    for (int tick = 1; tick <= 25; ++tick)
    {
        flipper.Update();
        f = DrawFlip(flipper);
        // Half of 25 ticks is 12.5: tick 12 (48 %) still shows the front and tick 13 (52 %)
        // already shows the back.
        EXPECT_EQ(f.mTexture, tick <= 12 ? 11u : 12u) << "tick " << tick;
        if (tick == 5)
        {
            EXPECT_FLOAT_EQ(flipper.GetPercentComplete(), 20.0f);
        }
    }
    EXPECT_EQ(flipper.GetPercentComplete(), 100.0f);
    // The back ends exactly in mToRect: 300 + 400 = 700 on the right and 100 + 300 = 400 at the
    // bottom.
    EXPECT_NEAR(f.mLeft, 300, 0.2);
    EXPECT_NEAR(f.mTop, 100, 0.2);
    EXPECT_NEAR(f.mRight, 700, 0.2);
    EXPECT_NEAR(f.mBottom, 400, 0.2);
    // A finished flip keeps its last picture.
    flipper.Update();
    EXPECT_NEAR(DrawFlip(flipper).mLeft, 300, 0.2);
}

TEST_F(FlipTest, StartsFlatInTheFirstRectangleAndIsEdgeOnHalfWay)
{
    ImageFlipper flipper;
    const TRect<int> same(120, 180, 64, 48); // centre (152, 204), as mToRect's below
    const TRect<int> wide(52, 164, 200, 80);
    // With a duration of 2, a single update lands exactly half-way, which an odd duration such as
    // 25 never does.
    flipper.StartFlip(&mFront, same, &mBack, wide, ImageFlipper::FLIP_FORWARD, 2);
    flipper.Update();
    // Half-way the card shows its edge and covers no width.
    Footprint f = DrawFlip(flipper);
    EXPECT_NEAR(f.Width(), 0, 0.01);
    EXPECT_NEAR(f.mLeft, 152, 0.01) << "one centre gives no travel";

    flipper.StartFlip(&mFront, mFromRect, &mBack, mToRect, ImageFlipper::FLIP_FORWARD, 25);
    // StartFlip leaves an offset that puts the card on the second centre. Clearing it by hand
    // shows the other end of the travel: with no offset the front lies exactly in mFromRect.
    flipper.mElapsed = 0;
    flipper.mOffset = VezeVector2();
    f = DrawFlip(flipper);
    EXPECT_NEAR(f.mLeft, 100, 0.2);
    EXPECT_NEAR(f.mTop, 200, 0.2);
    EXPECT_NEAR(f.Width(), 64, 0.2);
    EXPECT_NEAR(f.Height(), 48, 0.2);
}

TEST_F(FlipTest, BothSensesShowEachFaceUpright)
{
    struct Case
    {
        ImageFlipper::FlipDirection mDirection;
        int mElapsed;
    };
    // Both directions are tried at the start and at the end, then once before half-way (6 of 25)
    // and once after it (20 of 25), so each face is seen at rest and while turning.
    for (const Case c : {Case{ImageFlipper::FLIP_FORWARD, 0}, Case{ImageFlipper::FLIP_FORWARD, 25},
                         Case{ImageFlipper::FLIP_BACKWARD, 0}, Case{ImageFlipper::FLIP_BACKWARD, 25},
                         Case{ImageFlipper::FLIP_FORWARD, 6}, Case{ImageFlipper::FLIP_BACKWARD, 20}})
    {
        ImageFlipper flipper;
        flipper.StartFlip(&mFront, mFromRect, &mBack, mToRect, c.mDirection, 25);
        // Real updates are used rather than a written mElapsed, so the offset moves along with the
        // turn.
        for (int i = 0; i < c.mElapsed; ++i)
            flipper.Update();
        // The leftmost column on the screen shows the left edge of the picture.
        EXPECT_NEAR(LeftmostU(flipper), 0.0f, 1e-3) << c.mDirection << " at " << c.mElapsed;
    }
}

TEST_F(FlipTest, AFlipWithoutDurationIsFinishedAndDoesNotMove)
{
    ImageFlipper flipper;
    // A zero duration gives nothing to divide the elapsed time by, yet the flip must count as
    // complete and show the back in its final place at once.
    flipper.StartFlip(&mFront, mFromRect, &mBack, mToRect, ImageFlipper::FLIP_FORWARD, 0);
    flipper.Update();
    EXPECT_EQ(flipper.GetPercentComplete(), 100.0f);
    // Updating a finished flip does not count time any further.
    EXPECT_EQ(flipper.mElapsed, 0);
    const Footprint f = DrawFlip(flipper);
    EXPECT_EQ(f.mTexture, 12u);
    EXPECT_NEAR(f.mLeft, 300, 0.2);
    EXPECT_NEAR(f.mTop, 100, 0.2);
}

// The thumbnail dialog on texture-less images.

class Owner : public ThumbnailDialogListener
{
public:
    void PlayPressed() override { ++mPlays; }
    void Closed() override { ++mCloses; }
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override
    {
        *image = mThumb;
        *rect = mRect;
    }
    Image* mThumb = nullptr;
    TRect<int> mRect{40, 60, 120, 90};
    int mPlays = 0;
    int mCloses = 0;
};

class ThumbnailDialogTest : public VT::RecordingFixture
{
protected:
    ThumbnailDialogTest()
    {
        // The sizes feed the layout checks: 120 high gives two button faces of 60, and the 600 by
        // 240 sheet in 4 columns and 2 rows gives cells of 150 by 120, from which the picture's
        // rectangle is derived.
        VT::MakeTestImage(mBlue, 180, 120);
        VT::MakeTestImage(mOrange, 150, 90);
        VT::MakeTestImage(mThumbs, 600, 240, 4, 2);
        VT::MakeTestImage(mThumb, 120, 90);
        VT::MakeTestImage(mFrame, 60, 60);
        // The dialog finds its art and font through these globals, so they must be set before a
        // test constructs one.
        IMAGE_MM_BUTTON_BLUE = &mBlue;
        IMAGE_BUTTON_ORANGE = &mOrange;
        IMAGE_LS_THUMBNAILS_GORVEL = &mThumbs;
        IMAGE_DLG_SELECTORFRAME = &mFrame;
        FONT_OVERLOAD16 = &mFont;
        mOwner.mThumb = &mThumb;
    }
    ~ThumbnailDialogTest() override
    {
        // The images are members and die with the fixture, so the globals are cleared to keep them
        // from pointing at destroyed objects in a later test.
        IMAGE_MM_BUTTON_BLUE = IMAGE_BUTTON_ORANGE = IMAGE_LS_THUMBNAILS_GORVEL = IMAGE_DLG_SELECTORFRAME =
            nullptr;
        FONT_OVERLOAD16 = nullptr;
    }

    // The colour of the full-dialog fill of one draw (the dim); 0 when nothing was filled, as a
    // fill of alpha 0 draws nothing.
    uint32_t DimColour(ThumbnailDialog& dialog)
    {
        mGL.ClearRecord();
        Graphics g;
        dialog.Draw(&g);
        // The dim is recognised by spanning 0 to 800, so the dialog must be resized to a width of
        // 800. The panel's own fill starts at 78 and cannot be mistaken for it.
        for (const VT::Quad& q : VT::DrawnQuads(mGL))
            if (q.mTexture == 0 && q.mLeft == 0 && q.mRight == 800)
                return q.mColour;
        return 0;
    }

    // The dialog's frame fonts and button font.
    VT::KitResources mKit;
    Image mBlue;
    Image mOrange;
    Image mThumbs;
    Image mThumb;
    Image mFrame;
    VT::FakeFont mFont{12, 16};
    Owner mOwner;
};

TEST_F(ThumbnailDialogTest, LaysThePanelAndItsButtonsOut)
{
    ThumbnailDialog dialog(nullptr, 39, &mOwner);
    dialog.Resize(0, 0, 800, 600);
    // The panel is centred: (800 - 684) / 2 = 58 and (600 - 550) / 2 = 25.
    EXPECT_EQ(VT::Fields(dialog.mFrameRect), (std::vector<int>{58, 25, 684, 550}));
    EXPECT_EQ(VT::Fields(dialog.mPictureRect),
              (std::vector<int>{58 + 53 - 7, 32 + 16 + 25 + 22, 150 - 2, 120 - 3}));
    // The content starts 39 to the right of the picture, at 104 + 148 + 39 = 291, and ends 39
    // inside the panel's right edge, at 703.
    EXPECT_EQ(dialog.mContentRect.mX, 58 + 53 - 7 + 148 + 39);
    EXPECT_EQ(dialog.mContentRect.mX + dialog.mContentRect.mWidth, 58 + 684 - 39);
    for (ZozuvaButton* button : {dialog.mPlayButton, dialog.mBackButton})
    {
        EXPECT_EQ(button->mWidth, 180);
        EXPECT_EQ(button->mHeight, 60);
        // The button's image holds the normal face above the pressed one.
        EXPECT_EQ(VT::Fields(button->mNormalRect), (std::vector<int>{0, 0, 180, 60}));
        EXPECT_EQ(VT::Fields(button->mDownRect), (std::vector<int>{0, 60, 180, 60}));
        EXPECT_EQ(button->mY, 508);
    }
    EXPECT_EQ(dialog.mPlayButton->mLabel, L"PLAY");
    EXPECT_EQ(dialog.mBackButton->mLabel, L"BACK");
    EXPECT_EQ(dialog.mPlayButton->mId, 1000);
    EXPECT_EQ(dialog.mBackButton->mId, 1001);
    // Both buttons stand 72 in from their side of the panel: Play spans 490 to 670 and Back starts
    // at 130.
    EXPECT_EQ(dialog.mPlayButton->mX, 58 + 684 - 180 - 72);
    EXPECT_EQ(dialog.mBackButton->mX, 58 + 72);
}

// The panel's fill stops where the frame's band begins, 20 inside the frame's rectangle.
TEST_F(ThumbnailDialogTest, FillsThePanelInsideTheFramesBand)
{
    ThumbnailDialog dialog(nullptr, 39, &mOwner);
    dialog.Resize(0, 0, 800, 600);
    mGL.ClearRecord();
    Graphics g;
    dialog.DrawContent(&g);
    std::vector<std::vector<float>> fills;
    for (const VT::Quad& q : VT::DrawnQuads(mGL))
        if (q.mTexture == 0)
            fills.push_back({q.mLeft, q.mTop, q.mRight, q.mBottom});
    // The fill loses 20 on every side: 58 + 20 = 78, 25 + 20 = 45, 684 - 40 = 644 and 550 - 40 =
    // 510. Comparing the whole list also proves there is just one such fill.
    EXPECT_EQ(fills, (std::vector<std::vector<float>>{{78, 45, 78 + 644, 45 + 510}}));
}

TEST_F(ThumbnailDialogTest, OpensDimmingWithHiddenButtonsAndClosesBackToTheOwner)
{
    ThumbnailDialog dialog(nullptr, 39, &mOwner);
    dialog.Resize(0, 0, 800, 600);
    // A new dialog counts as open.
    EXPECT_FALSE(dialog.IsAnimating());
    EXPECT_FALSE(dialog.mPlayButton->mVisible);
    dialog.Update();
    EXPECT_TRUE(dialog.mPlayButton->mVisible);
    EXPECT_TRUE(dialog.mBackButton->mVisible);

    dialog.SetCaption(L"Stage 3");
    // The update above has shown the buttons, so they are hidden again to let the loop below prove
    // that they stay hidden while the dialog opens.
    dialog.mPlayButton->SetVisible(false);
    dialog.mBackButton->SetVisible(false);
    dialog.Show();
    ASSERT_NE(dialog.mPicture, nullptr);
    EXPECT_EQ(dialog.mPicture->GetWidth(), 684);
    EXPECT_EQ(dialog.mPicture->mPixelFormat, PixelFormat_RGBA8888);
    EXPECT_EQ(DimColour(dialog) >> 24, 0u);
    // The opening takes 25 updates: 24 leave it animating, and the one after the loop completes it
    // and shows the buttons.
    for (int tick = 1; tick < 25; ++tick)
    {
        dialog.Update();
        EXPECT_TRUE(dialog.IsAnimating());
        EXPECT_FALSE(dialog.mPlayButton->mVisible);
    }
    dialog.Update();
    EXPECT_FALSE(dialog.IsAnimating());
    EXPECT_TRUE(dialog.mPlayButton->mVisible);
    // The alpha is the top byte of the colour; the dim rises from 0 to 130 while opening.
    EXPECT_EQ(DimColour(dialog) >> 24, 130u);

    // Play only tells the owner; the dialog neither closes nor hides its buttons.
    dialog.ButtonDepress(1000);
    EXPECT_EQ(mOwner.mPlays, 1);
    EXPECT_TRUE(dialog.mPlayButton->mVisible);

    // Back hides the buttons at once, but the dim starts from its full 130 and the owner hears of
    // the closing only when the 25 updates are over.
    dialog.ButtonDepress(1001);
    EXPECT_FALSE(dialog.mPlayButton->mVisible);
    EXPECT_FALSE(dialog.mBackButton->mVisible);
    EXPECT_EQ(DimColour(dialog) >> 24, 130u);
    for (int tick = 1; tick <= 25; ++tick)
        dialog.Update();
    EXPECT_EQ(mOwner.mCloses, 1);
    EXPECT_EQ(DimColour(dialog) >> 24, 0u);
    // The call repeats on each further update, so an owner has to bear more than one Closed().
    dialog.Update();
    EXPECT_EQ(mOwner.mCloses, 2) << "called every tick until removed";
    EXPECT_FALSE(dialog.mPlayButton->mVisible);
}

TEST_F(ThumbnailDialogTest, ASecondShowRedrawsTheSamePicture)
{
    ThumbnailDialog dialog(nullptr, 40, &mOwner);
    dialog.Resize(0, 0, 800, 600);
    dialog.Show();
    MemoryImage* first = dialog.mPicture;
    // Clearing between the two calls means the quads found below come from the second Show().
    mGL.ClearRecord();
    dialog.Show();
    EXPECT_EQ(dialog.mPicture, first);
    EXPECT_FALSE(VT::DrawnQuads(mGL).empty()) << "the panel was drawn again";
}

TEST_F(ThumbnailDialogTest, KeepsItsOwnCaptionAndWritesNothingWithout)
{
    ThumbnailDialog dialog(nullptr, 39, &mOwner);
    dialog.Resize(0, 0, 800, 600);
    {
        VezeString caption = L"Gone soon";
        dialog.SetCaption(caption.c_str());
        // The source text is overwritten and then destroyed, so the check below passes only if the
        // dialog holds a copy.
        caption.assign(caption.size(), L'x');
    }
    EXPECT_EQ(dialog.mCaption, L"Gone soon");
    // Nine characters at 10 each in the fake font.
    EXPECT_EQ(dialog.mCaptionWidth, 90);
    dialog.SetCaption(nullptr);
    Graphics g;
    dialog.DrawContent(&g); // no caption: nothing written, no crash
    EXPECT_EQ(dialog.mCaptionWidth, 0);
}

// The two-face button.

class GameButtonTest : public VT::RecordingFixture
{
protected:
    // Both sides are odd so that the tests show how halving rounds.
    GameButtonTest() { VT::MakeTestImage(mImage, 101, 81); }
    Image mImage;
};

TEST_F(GameButtonTest, CutsTwoEqualFacesFromEitherHalf)
{
    GameButton vertical(&mImage, 0, nullptr, true);
    // 81 / 2 rounds down to 40, so the faces are equal and the last row belongs to neither.
    EXPECT_EQ(VT::Fields(vertical.mNormalRect), (std::vector<int>{0, 0, 101, 40}));
    EXPECT_EQ(VT::Fields(vertical.mGlowRect), (std::vector<int>{0, 40, 101, 40}));
    GameButton horizontal(&mImage, 1, nullptr, false);
    EXPECT_EQ(VT::Fields(horizontal.mNormalRect), (std::vector<int>{0, 0, 50, 81}));
    // Likewise 101 / 2 gives 50, and the last column is left over.
    EXPECT_EQ(VT::Fields(horizontal.mGlowRect), (std::vector<int>{50, 0, 50, 81}));
}

TEST_F(GameButtonTest, PulsesUpInAHundredTicksAndDownInAHundredMore)
{
    GameButton button(&mImage, 0, nullptr, true);
    button.Resize(0, 0, 101, 40);
    // Each update adds 0.009, so 99 of them reach about 0.891 and the hundredth reaches the limit
    // of 0.9 and turns the pulse round.
    for (int i = 0; i < 99; ++i)
        button.Update();
    EXPECT_LT(button.mGlowAlpha, 0.9f);
    button.Update();
    EXPECT_EQ(button.mGlowAlpha, 0.9f);
    EXPECT_FALSE(button.mGlowRising);

    mGL.ClearRecord();
    Graphics g;
    button.Draw(&g);
    const std::vector<VT::Quad> quads = VT::DrawnQuads(mGL);
    // The normal face is drawn first and the lit one over it.
    ASSERT_EQ(quads.size(), 2u);
    // 0.9 * 255 = 229.5, cut to 229.
    EXPECT_EQ(quads[1].mColour >> 24, 229u) << "the lit face never shows whole while up";

    for (int i = 0; i < 100; ++i)
        button.Update();
    EXPECT_EQ(button.mGlowAlpha, 0.0f);
    EXPECT_TRUE(button.mGlowRising);
}

TEST_F(GameButtonTest, PressedShowsTheLitFaceWholeAndRestartsThePulse)
{
    GameButton button(&mImage, 0, nullptr, true);
    button.Resize(0, 0, 101, 40);
    // Thirty updates bring the glow to about 0.27, so the reset to 0 below is a visible change.
    for (int i = 0; i < 30; ++i)
        button.Update();
    // Held under the finger, as the widget manager marks a pressed button.
    button.mIsOver = true;
    button.mIsDown = true;
    button.Update();
    EXPECT_EQ(button.mGlowAlpha, 0.0f);
    mGL.ClearRecord();
    Graphics g;
    button.Draw(&g);
    std::vector<VT::Quad> quads = VT::DrawnQuads(mGL);
    // The lit face is drawn alone and opaque although mGlowAlpha is 0, so a pressed button does
    // not draw by the pulse.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].mV, 0.5f, 0.01f) << "the lower face";
    EXPECT_EQ(quads[0].mColour >> 24, 255u);
    // mIsOver stays true, so hovering alone does not hold the pulse back; it climbs one step from
    // 0.
    button.mIsDown = false;
    button.Update();
    EXPECT_NEAR(button.mGlowAlpha, 0.009f, 1e-6);

    // A disabled button is never down and keeps pulsing.
    button.SetDisabled(true);
    // The flag is forced on, yet the glow goes on to its second step, 2 * 0.009 = 0.018, instead
    // of returning to 0.
    button.mIsDown = true;
    button.Update();
    EXPECT_NEAR(button.mGlowAlpha, 0.018f, 1e-6);
}

} // namespace
} // namespace Veze
