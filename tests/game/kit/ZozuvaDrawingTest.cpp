// Drawing helpers: the striped dialog fill, circles of lines and of images, level thumbnails from
// their sheets, stretched image boxes, the play-field frame, and board coordinates.
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/BoardView.h"
#include "game/kit/EllipseDraw.h"
#include "game/kit/ZozuvaCommon.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/kit/UiKitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;

using Bounds = std::vector<float>;

// Turns recorded edges into {left, top, width, height}, so a whole draw can be compared with one
// list, in drawing order. The floats are compared exactly, which works because the expected places
// are whole numbers.
std::vector<Bounds> BoundsOf(const std::vector<VT::Quad>& quads)
{
    std::vector<Bounds> out;
    for (const VT::Quad& q : quads)
        out.push_back({q.mLeft, q.mTop, q.mRight - q.mLeft, q.mBottom - q.mTop});
    return out;
}

class ZozuvaDrawingTest : public VT::RecordingFixture
{
protected:
    Graphics mG;
};

TEST_F(ZozuvaDrawingTest, TheDialogFillLeavesItsMarginsAndStripesEveryFifteenPixels)
{
    // The fill keeps 22 pixels free on each side, 75 above and 20 below: 400 - 2 * 22 = 356 wide
    // and 300 - 75 - 20 = 205 high.
    DrawDialogFill(&mG, TRect<int>(0, 0, 400, 300), 0x120952, 0x170B64);
    const auto quads = VT::DrawnQuads(mGL);
    ASSERT_EQ(quads.size(), 15u);
    EXPECT_EQ(BoundsOf(quads)[0], (Bounds{22, 75, 356, 205}));
    // The colour goes in with red in the highest of its three bytes and is recorded with red in
    // the lowest, under full alpha: 0x120952 becomes 0xFF520912.
    EXPECT_EQ(quads[0].mColour, 0xFF520912u);
    for (size_t i = 1; i < quads.size(); ++i)
    {
        // Quad 0 is the fill, so stripe i sits at 82 + 15 * (i - 1). The last, i = 14, starts at
        // 277 and its 3 pixels end at 280, exactly the fill's lower edge (75 + 205).
        EXPECT_EQ(BoundsOf(quads)[i], (Bounds{22, float(82 + 15 * (i - 1)), 356, 3})) << i;
        EXPECT_EQ(quads[i].mColour, 0xFF640B17u);
    }
    EXPECT_EQ(quads.back().mTop, 277);
}

TEST_F(ZozuvaDrawingTest, CirclesAreRingsOfTruncatedSegments)
{
    // Four segments put the points on the axes, where a sine or cosine can miss zero by a rounding
    // error; cutting to int makes it 0. Each line runs from the later point of the circle back to
    // the earlier one.
    DrawCircle(&mG, 0, 0, 10, 1, 4);
    EXPECT_EQ(VT::DrawnLines(mGL), (std::vector<std::vector<int>>{
                                       {0, 10, 10, 0}, {-10, 0, 0, 10}, {0, -10, -10, 0}, {10, 0, 0, -10}}));
    mGL.ClearRecord();
    DrawCircle(&mG, 50, 50, 10, 2, 4);
    const auto lines = VT::DrawnLines(mGL);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], (std::vector<int>{50, 59, 59, 50})) << "radius 9 first";
    EXPECT_EQ(lines[4], (std::vector<int>{50, 60, 60, 50}));
}

TEST_F(ZozuvaDrawingTest, CircleImagesAreDrawnUnscaledOnlyAtTheirExactSize)
{
    Image image;
    VT::MakeTestImage(image, 32, 32);
    // The square drawn has a side of 2 * (radius + 1). Radius 15 gives 32, the image's own size,
    // starting at 100 - 16 = 84; radius 20 gives 42, starting at 79, so the image is stretched.
    DrawCircle(&mG, 100.0f, 100.0f, 15.0f, &image, nullptr, 1);
    EXPECT_EQ(BoundsOf(VT::DrawnQuads(mGL)), (std::vector<Bounds>{{84, 84, 32, 32}}));
    mGL.ClearRecord();
    DrawCircle(&mG, 100.0f, 100.0f, 20.0f, &image, nullptr, 1);
    EXPECT_EQ(BoundsOf(VT::DrawnQuads(mGL)), (std::vector<Bounds>{{79, 79, 42, 42}}));
}

TEST_F(ZozuvaDrawingTest, AThumbnailPastAFullSheetComesFromItsOverflowSheet)
{
    Image first;
    Image overflow;
    VT::MakeTestImage(first, 400, 300, 4, 3);
    VT::MakeTestImage(overflow, 400, 300, 4, 3);
    // The two sheets have the same shape, so only the texture number of the quad tells which one
    // was used.
    overflow.mTexture = 6;
    IMAGE_LS_THUMBNAILS_GORVEL = &first;
    IMAGE_LS_THUMBNAILS_GORVEL2 = &overflow;
    // A 4 by 3 sheet holds 12 cels. The pair (2, 4) counts as 2 * 5 + 4 = 14, which is cel 14 - 12
    // = 2 of the overflow sheet; the pair (1, 2) below counts as 7 and still fits the first sheet.
    DrawLevelThumbnail(&mG, 2, 4, TRect<int>(10, 10, 100, 100));
    auto quads = VT::DrawnQuads(mGL);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].mTexture, 6u);
    EXPECT_NEAR(quads[0].mU, 0.5f, 1e-3) << "cel 2: column 2, row 0";
    EXPECT_NEAR(quads[0].mV, 0.0f, 1e-3);
    mGL.ClearRecord();
    DrawLevelThumbnail(&mG, 1, 2, TRect<int>(10, 10, 100, 100));
    quads = VT::DrawnQuads(mGL);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].mTexture, 5u);
    EXPECT_NEAR(quads[0].mU, 0.75f, 1e-3) << "index 7: column 3, row 1";
    EXPECT_NEAR(quads[0].mV, 1.0f / 3, 1e-3);
    // The globals point at images local to this test, so they must be cleared before those go out
    // of scope.
    IMAGE_LS_THUMBNAILS_GORVEL = nullptr;
    IMAGE_LS_THUMBNAILS_GORVEL2 = nullptr;
}

TEST_F(ZozuvaDrawingTest, AnImageBoxStretchesEachEdgeAndTheCentreInOneDraw)
{
    Image image;
    VT::MakeTestImage(image, 30, 30);
    // The image is cut into thirds of 10 pixels. The corners keep that size, and the rest takes
    // what is left: 100 - 20 = 80 across and 40 - 20 = 20 down. Nine quads in all show that
    // nothing is tiled.
    MyDrawImageBox(&mG, TRect<int>(0, 0, 100, 40), &image);
    EXPECT_EQ(BoundsOf(VT::DrawnQuads(mGL)), (std::vector<Bounds>{{0, 0, 10, 10},
                                                                  {90, 0, 10, 10},
                                                                  {0, 30, 10, 10},
                                                                  {90, 30, 10, 10},
                                                                  {0, 10, 10, 20},
                                                                  {90, 10, 10, 20},
                                                                  {10, 0, 80, 10},
                                                                  {10, 30, 80, 10},
                                                                  {10, 10, 80, 20}}));
}

TEST_F(ZozuvaDrawingTest, TheEditBoxFrameSurroundsAnEditPlacedOnTheScreen)
{
    Image frame;
    VT::MakeTestImage(frame, 30, 30);
    IMAGE_DLG_TEXTBOX = &frame;
    EditWidget edit(1, nullptr);
    edit.Resize(300, 200, 200, 64);
    // The edit is placed in screen coordinates, so this translation must cancel out: the frame is
    // expected around x = 300, not 400.
    mG.Translate(100, 50);
    DrawEditBox(&mG, &edit, 5);
    const auto quads = VT::DrawnQuads(mGL);
    // An empty record would leave the starting extremes below untouched and make the comparison
    // meaningless.
    ASSERT_FALSE(quads.empty());
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const VT::Quad& q : quads)
    {
        left = std::min(left, q.mLeft);
        top = std::min(top, q.mTop);
        right = std::max(right, q.mRight);
        bottom = std::max(bottom, q.mBottom);
    }
    // The frame reaches 29 pixels past the edit on both sides. It starts 40 above it, at 160, and
    // ends at 160 + 101 = 261, just inside the edit's lower edge at 264.
    EXPECT_EQ((Bounds{left, top, right - left, bottom - top}),
              (Bounds{300 - 29, 200 - 15 - 20 - 5, 200 + 58, 64 + 37}));
    IMAGE_DLG_TEXTBOX = nullptr;
}

// Stands in for the running game; tests set the button states and the touch directly. The touch
// starts at (-1, -1), which means no finger is down.
class FakeBoard : public BoardView
{
public:
    TRect<int> GetOffsetRect() override { return TRect<int>(112, 8, 800, 600); }
    bool IsFastForwardArmed() override { return mArmed; }
    bool IsFireButtonDown() override { return mFire; }
    TPoint<int> GetLastTouch() override { return mTouch; }
    bool mArmed = false;
    bool mFire = false;
    TPoint<int> mTouch{-1, -1};
};

TEST_F(ZozuvaDrawingTest, TheScreenFrameShowsTheBoardsButtonStates)
{
    Image left;
    Image top;
    Image bottom;
    Image right;
    Image ff;
    Image fire;
    VT::MakeTestImage(left, 120, 790);
    VT::MakeTestImage(top, 800, 20);
    VT::MakeTestImage(bottom, 800, 30);
    VT::MakeTestImage(right, 120, 790);
    // Two columns make the cels 50 by 40, side by side; the fire image below has two rows, so its
    // cels are 60 by 60, one above the other.
    VT::MakeTestImage(ff, 100, 40, 2, 1);
    VT::MakeTestImage(fire, 60, 120, 1, 2);
    IMAGE_SCREENFRAMELEFT = &left;
    IMAGE_SCREENFRAMETOP = &top;
    IMAGE_SCREENFRAMEBOTTOM = &bottom;
    IMAGE_SCREENFRAMERIGHT = &right;
    IMAGE_SCREENFRAMEFF = &ff;
    IMAGE_SCREENFRAMEFIRE = &fire;
    FakeBoard board;
    SetBoardView(&board);

    DrawScreenFrame(&mG);
    EXPECT_EQ(VT::Fields(srcRectFF), (std::vector<int>{0, 0, 50, 40}));
    EXPECT_EQ(VT::Fields(srcRectFire), (std::vector<int>{0, 0, 60, 60}));
    const auto quads = VT::DrawnQuads(mGL);
    ASSERT_EQ(quads.size(), 6u);
    // The pieces overlap by 10 pixels: the bottom one starts at 750, the right one at 910. The
    // fire button, drawn last, fills the lower right corner of the 1024 by 768 screen.
    EXPECT_EQ(quads[2].mTop, 790 - 30 - 10) << "the bottom piece";
    EXPECT_EQ(quads[3].mLeft, 800 + 120 - 10) << "the right piece";
    EXPECT_EQ(quads[5].mLeft, 1024 - 60);
    EXPECT_EQ(quads[5].mTop, 768 - 60);

    // Each state selects the second cel, so the fast-forward source moves right by 50 and the fire
    // source down by 60.
    board.mArmed = board.mFire = true;
    DrawScreenFrame(&mG);
    EXPECT_EQ(VT::Fields(srcRectFF), (std::vector<int>{50, 0, 50, 40}));
    EXPECT_EQ(VT::Fields(srcRectFire), (std::vector<int>{0, 60, 60, 60}));

    // The board and the images are locals, so every global that refers to them is cleared here.
    SetBoardView(nullptr);
    for (Image** image : {&IMAGE_SCREENFRAMELEFT, &IMAGE_SCREENFRAMETOP, &IMAGE_SCREENFRAMEBOTTOM,
                          &IMAGE_SCREENFRAMERIGHT, &IMAGE_SCREENFRAMEFF, &IMAGE_SCREENFRAMEFIRE})
        *image = nullptr;
}

TEST_F(ZozuvaDrawingTest, ScreenAndTouchPositionsBecomeBoardCoordinates)
{
    gPhysicalDisplayHeight = 768;
    EXPECT_EQ(ScreenToBoardX(200), 200) << "no board";
    FakeBoard board;
    SetBoardView(&board);
    // Screen positions are only shifted by the board's corner at (112, 8): 200 - 112 = 88 and 20 -
    // 8 = 12.
    EXPECT_EQ(ScreenToBoardX(200), 88);
    EXPECT_EQ(ScreenToBoardY(20), 12);
    EXPECT_EQ(MouseToBoardX(), -112) << "no touch: (-1, -1) truncates to 0";
    board.mTouch = TPoint<int>(512, 384);
    // Touches are scaled before they are shifted: 512 * 800 / 1024 = 400 and 384 * 600 / 768 =
    // 300. In the same way -1 becomes -0.78, which is cut to 0 and gives -112 above.
    EXPECT_EQ(MouseToBoardX(), 400 - 112);
    EXPECT_EQ(MouseToBoardY(), 300 - 8);
    SetBoardView(nullptr);
}

} // namespace
} // namespace Veze
