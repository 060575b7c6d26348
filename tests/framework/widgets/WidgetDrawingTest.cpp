// What the stock widgets put into the vertex batch, read back on the recording GL.
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/Slider.h"
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/framework/widgets/FakeFont.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

using Veze::Test::BatchVertices;
using Veze::Test::BoundsOf;
using Veze::Test::MakeTestImage;

class WidgetDrawingTest : public Veze::Test::RecordingFixture
{
protected:
    // Compares the left and right edges of one quad in the batch. Quads are stored as six vertices
    // each, so quad 2 starts at vertex 12.
    void ExpectSpan(size_t quad, float left, float right)
    {
        const Veze::Test::Box box = BoundsOf(BatchVertices(), quad * 6, 6);
        EXPECT_NEAR(box.mLeft, left, 0.13) << quad;
        EXPECT_NEAR(box.mRight, right, 0.13) << quad;
    }

    Graphics mG;
};

TEST_F(WidgetDrawingTest, StretchableImageKeepsItsCapsAndStretchesTheMiddleColumn)
{
    Image image;
    // A width of 9 splits into two caps of 4 and one middle column, from 4 to 5. In a target 100
    // wide starting at 10, that column is stretched from 14 to 106, which needs three quads.
    MakeTestImage(image, 9, 20);
    DrawStretchableImage(&mG, &image, TRect<int>(10, 0, 100, 20));
    ASSERT_EQ(VertexCount, 18);
    ExpectSpan(0, 10, 14);
    ExpectSpan(1, 14, 106);
    ExpectSpan(2, 106, 110);
    const auto v = BatchVertices();
    // The middle quad samples the texture from 4/9 to 5/9, so the caps are not smeared into it.
    EXPECT_NEAR(v[6].mU, 4.0f / 9, 1e-3);
    EXPECT_NEAR(v[11].mU, 5.0f / 9, 1e-3);
}

TEST_F(WidgetDrawingTest, ThreeCelTrackTilesTheMiddleAndTheClipCutsTheLastTile)
{
    Image track;
    // The 30 wide image holds three cels of 10: left end, repeated middle and right end.
    MakeTestImage(track, 30, 10);
    Slider slider(&track, nullptr, 1, nullptr);
    slider.Resize(0, 0, 105, 10);
    slider.Draw(&mG);
    // The ends take 20 of the 105, and the remaining 85 need eight full tiles and one cut to 5.
    // With both ends that makes eleven quads.
    ASSERT_EQ(VertexCount, 11 * 6);
    ExpectSpan(0, 0, 10);
    ExpectSpan(1, 10, 20);
    ExpectSpan(9, 90, 95);
    ExpectSpan(10, 95, 105);
}

TEST_F(WidgetDrawingTest, AnImagelessCheckboxIsAWhiteEdgedGreyBoxWithAYellowCross)
{
    Checkbox box(nullptr, nullptr, 1, nullptr);
    box.Resize(0, 0, 20, 20);
    box.Draw(&mG);
    auto v = BatchVertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].mColour, 0xFFFFFFFFu);
    EXPECT_EQ(v[6].mColour, 0xFF505050u);
    // The unchecked box is flushed and its record cleared, so whatever is found afterwards comes
    // from the checked drawing alone.
    FlushGraphics();
    VertexCount = 0;
    mGL.ClearRecord();
    box.SetChecked(true, false);
    box.Draw(&mG);
    FlushGraphics();
    bool yellow = false;
    // The cross may reach GL with one colour for the whole draw or with a colour per vertex, so
    // both places are searched.
    for (const auto& draw : mGL.mDraws)
    {
        yellow = yellow || draw.mColor == 0xFF00FFFFu;
        for (uint32_t colour : draw.mColors)
            yellow = yellow || colour == 0xFF00FFFFu;
    }
    EXPECT_TRUE(yellow) << "the cross";
}

TEST_F(WidgetDrawingTest, AFramelessButtonDrawsOnlyItsLabelMovedWhilePressed)
{
    std::vector<std::string> draws;
    Veze::Test::FakeFont font(12, 16);
    font.mDraws = &draws;
    ButtonWidget button(1, nullptr);
    button.mNoFrame = true;
    button.mLabel = L"Go";
    button.SetColor(1, Color(9, 9, 9));
    button.SetFont(&font);
    button.Resize(0, 0, 100, 40);
    button.Draw(&mG);
    // There is no manager here to track the pointer, so the pressed state is set by hand.
    button.mIsDown = button.mIsOver = true;
    button.Draw(&mG);
    EXPECT_EQ(VertexCount, 0);
    // The label is 20 wide in a 100 wide button, so it starts at 40. Pressing moves it by one in
    // both directions and switches to the colour set at index 1. The number after the hash is the
    // red component of the colour.
    EXPECT_EQ(draws, (std::vector<std::string>{"Go 40,24 #0", "Go 41,25 #9"}));
}

TEST_F(WidgetDrawingTest, ALinkIsCentredAndUnderlinedInTheHoverColour)
{
    std::vector<std::string> draws;
    Veze::Test::FakeFont font(12, 16);
    font.mDraws = &draws;
    HyperlinkWidget link(1, nullptr);
    link.mLabel = L"More";
    link.mOverColor = Color(200, 0, 0);
    link.mUnderlineSize = 2;
    link.SetFont(&font);
    link.Resize(0, 0, 20, 30);
    link.mIsOver = true;
    link.Draw(&mG);
    // The text is 40 wide and the link 20, so centring gives (20 - 40) / 2 = -10.
    EXPECT_EQ(draws, (std::vector<std::string>{"More -10,20 #200"})) << "wider than the link: a negative x";
    // The underline of size 2 is drawn as two quads, one row below the other.
    ASSERT_EQ(VertexCount, 12);
    const auto v = BatchVertices();
    EXPECT_NEAR(BoundsOf(v, 0, 6).mTop, 23, 0.13);
    EXPECT_NEAR(BoundsOf(v, 6, 6).mTop, 24, 0.13);
}

TEST_F(WidgetDrawingTest, AnIdleEditFieldCentresItsTextInItsOwnHeight)
{
    std::vector<std::string> draws;
    Veze::Test::FakeFont font(12, 16);
    font.mDraws = &draws;
    EditWidget edit(1, nullptr);
    edit.SetFont(&font);
    edit.SetText(L"abc");
    // The field is placed far from the origin on purpose: the logged position is relative to the
    // field, so 300 and 500 must not appear in it.
    edit.Resize(300, 500, 200, 40);
    edit.Draw(&mG);
    // The mask replaces each character in the drawing and leaves the text's starting point where
    // it was.
    edit.mPasswordChar = L'*';
    edit.Draw(&mG);
    EXPECT_EQ(draws, (std::vector<std::string>{"abc 4,24 #0", "*** 4,24 #0"}));
}

TEST_F(WidgetDrawingTest, ADialogWithOneButtonDoesNotDrawItsFooter)
{
    std::vector<std::string> draws;
    Veze::Test::FakeFont font(12, 16);
    font.mDraws = &draws;
    Dialog dialog(nullptr, nullptr, 1, true, L"Head", L"", L"Foot", 3);
    dialog.SetHeaderFont(&font);
    dialog.SetLinesFont(&font);
    dialog.Resize(0, 0, 300, 200);
    dialog.Draw(&mG);
    // The header is centred, (300 - 40) / 2 = 130, and it is the single string logged, although a
    // footer text was passed in.
    EXPECT_EQ(draws, (std::vector<std::string>{"Head 130,36 #255"}));
}

} // namespace
} // namespace Veze
