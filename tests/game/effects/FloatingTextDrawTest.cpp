// Drawing a floating text: when it is hidden, its alpha, where the direct path writes its lines,
// and the text image of a scaled or rotated text.
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PremultiplyColor.h"
#include "game/effects/FloatingText.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/effects/TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

class FloatingTextDrawTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        mSavedHeight = gPhysicalDisplayHeight;
        gPhysicalDisplayHeight = 600; // board units are pixels
    }
    void TearDown() override
    {
        gPhysicalDisplayHeight = mSavedHeight;
        RecordingFixture::TearDown();
    }

    void Prepare(FloatingText& text, const char* s)
    {
        text.mFontId = BlockFont::kId;
        text.mColor = 0xFFFFFF;
        text.mX = 100;
        text.mY = 50;
        text.SetText(s);
    }

    // What the font was asked to write when TEXT was drawn.
    std::vector<std::string> Draw(FloatingText& text)
    {
        mFont.mFont.mDraws.clear();
        Graphics g;
        text.Draw(&g);
        return mFont.mFont.mDraws;
    }

    PlainFontScope mFont;
    int mSavedHeight = 0;
};

TEST_F(FloatingTextDrawTest, HiddenWhileWaitingAndInBlinkPhases)
{
    FloatingText text;
    Prepare(text, "ab");
    text.mUpdateCnt = -1;
    EXPECT_TRUE(Draw(text).empty());
    text.mUpdateCnt = 0;
    for (int blink : {90, 59, 30, 0})
        EXPECT_EQ(Draw((text.mBlinkTicks = blink, text)).size(), 1u) << blink;
    for (int blink : {89, 60, 29, 1})
        EXPECT_TRUE(Draw((text.mBlinkTicks = blink, text)).empty()) << blink;
}

TEST_F(FloatingTextDrawTest, FadesInAndOut)
{
    FloatingText text;
    Prepare(text, "ab");
    text.mFadeInTicks = 20;
    text.mUpdateCnt = 5;
    EXPECT_EQ(Draw(text), std::vector<std::string>{"ab 90,63 #255,255,255,63"});

    text.mFadeInTicks = 0;
    text.mFadeOutTicks = 10;
    text.mDuration = 100;
    text.mUpdateCnt = 95;
    EXPECT_EQ(Draw(text), std::vector<std::string>{"ab 90,63 #255,255,255,128"});
    text.mUpdateCnt = 100;
    EXPECT_TRUE(Draw(text).empty());
    // Without a life the fade-out has ended before the text begins: nothing shows.
    text.mDuration = 0;
    for (int count : {0, 50})
        EXPECT_TRUE(Draw((text.mUpdateCnt = count, text)).empty()) << count;
    text.mFadeOutTicks = 0;
    EXPECT_EQ(Draw(text), std::vector<std::string>{"ab 90,63 #255,255,255,255"});
}

TEST_F(FloatingTextDrawTest, DirectPathPlacesLinesShadowAndColourCodes)
{
    FloatingText text;
    Prepare(text, "^FF0000^ab\nW");
    text.mShadowColor = 0x202020;
    text.mHAlign = 0;
    text.mVAlign = 0;
    // Two lines 50 high centred on y 50: the first baseline one font height below 25.
    // The shadow goes through the colour-code writer as well, so a code colours it too; the red
    // left open on the first line carries into the second.
    EXPECT_EQ(Draw(text), (std::vector<std::string>{"ab 92,52 #255,0,0,255", "ab 90,50 #255,0,0,255",
                                                    "W 93,77 #32,32,32,255", "W 91,75 #255,0,0,255"}));

    FloatingText left;
    Prepare(left, "ab");
    left.mHAlign = -1;
    left.mVAlign = 1; // like -1 on this path
    EXPECT_EQ(Draw(left), std::vector<std::string>{"ab 100,75 #255,255,255,255"});
    left.mHAlign = 1;
    EXPECT_EQ(Draw(left), std::vector<std::string>{"ab 80,75 #255,255,255,255"});
}

TEST_F(FloatingTextDrawTest, BackShadeAndTipArrows)
{
    Image shade;
    MakeTestImage(shade, 30, 30);
    Image arrow;
    MakeTestImage(arrow, 40, 20, 2, 1);
    Image* const saved[] = {IMAGE_DLG_TEXTRECT, IMAGE_TIPARROW};
    IMAGE_DLG_TEXTRECT = &shade;
    IMAGE_TIPARROW = &arrow;

    FloatingText text;
    Prepare(text, "ab");
    text.mBackShade = true;
    text.mArrow = 2;
    VertexCount = 0;
    ColorsCount = 0;
    EXPECT_EQ(Draw(text).size(), 1u);
    std::vector<BatchVert> verts = BatchVertices();
    ASSERT_GT(verts.size(), 6u);
    // The box: 12 pixels of padding around the text (left edge 90, first baseline 63), grown by 2.
    const Box box = BoundsOf(verts, 0, verts.size() - 6);
    EXPECT_EQ(box.mLeft, 76);
    EXPECT_EQ(box.mTop, 36);
    EXPECT_EQ(box.mRight, 76 + 48);
    EXPECT_EQ(box.mBottom, 36 + 41);
    EXPECT_EQ(verts[0].mColour, PremultiplyColor(Color(0, 0, 0, 125)));
    // The arrow below, its first cel left of the text.
    const Box down = BoundsOf(verts, verts.size() - 6, 6);
    EXPECT_EQ(down.mLeft, 74);
    EXPECT_EQ(down.mTop, 56);
    EXPECT_EQ(down.mRight, 94);

    text.mBackShade = false;
    text.mArrow = 1;
    VertexCount = 0;
    Draw(text);
    verts = BatchVertices();
    ASSERT_EQ(verts.size(), 6u);
    EXPECT_EQ(BoundsOf(verts, 0, 6).mLeft, 358 + 74);
    EXPECT_EQ(BoundsOf(verts, 0, 6).mTop, 31);
    EXPECT_FLOAT_EQ(std::min(verts[0].mU, verts[1].mU), 0.5f) << "the second cel";

    text.mArrow = 3;
    VertexCount = 0;
    Draw(text);
    EXPECT_EQ(VertexCount, 0);

    IMAGE_DLG_TEXTRECT = saved[0];
    IMAGE_TIPARROW = saved[1];
}

TEST_F(FloatingTextDrawTest, ScaledTextGoesThroughItsImage)
{
    FloatingText text;
    Prepare(text, "aaaaaaaaaa"); // 100 wide
    text.mScale = 1.5f;
    VezeTransform2D below;
    below.Translate(3, 4);
    VezeTransform2D top;
    top.Scale(2, 2);
    Graphics::PushTransform(below, false);
    Graphics::PushTransform(top, true);
    const VezeMatrix3 topBefore = Graphics::GetTransformStack().back();

    EXPECT_EQ(Draw(text).size(), 1u) << "rendered once into the image";
    ASSERT_NE(text.mTextImage, nullptr);
    EXPECT_EQ(text.mTextImage->GetWidth(), 136);
    EXPECT_EQ(text.mTextImage->GetHeight(), 60);
    EXPECT_FALSE(text.mRenderingImage);
    EXPECT_EQ(text.mScale, 1.5f);
    EXPECT_EQ(text.mX, 100);
    ASSERT_EQ(Graphics::GetTransformStack().size(), 2u);
    EXPECT_EQ(0, std::memcmp(&Graphics::GetTransformStack().back(), &topBefore, sizeof topBefore))
        << "the top put back as it was, not combined with the one below";
    Graphics::GetTransformStack().clear();

    // Back at scale 1.0 the image stays and is drawn again, with nothing written glyph by glyph.
    text.mScale = 1.0f;
    MemoryImage* image = text.mTextImage;
    VertexCount = 0;
    EXPECT_TRUE(Draw(text).empty());
    EXPECT_EQ(text.mTextImage, image);
    EXPECT_EQ(VertexCount, 6);

    // New lines drop the image; two lines make it 86 high (85 rounded up to even).
    text.SetText("aaaaaaaaaa\nb");
    EXPECT_EQ(text.mTextImage, nullptr);
    text.mAngle = 0.5f;
    Draw(text);
    ASSERT_NE(text.mTextImage, nullptr);
    EXPECT_EQ(text.mTextImage->GetWidth(), 136);
    EXPECT_EQ(text.mTextImage->GetHeight(), 86);
}

TEST_F(FloatingTextDrawTest, ImageIsAnchoredByTheAlignment)
{
    FloatingText text;
    Prepare(text, "aaaaaaaaaa");
    text.mScale = 0.999f;
    text.mHAlign = -1;
    text.mVAlign = 1;
    VertexCount = 0;
    Draw(text);
    const std::vector<BatchVert> verts = BatchVertices();
    ASSERT_EQ(verts.size(), 6u);
    const Box box = BoundsOf(verts, 0, verts.size());
    // Left edge at x 100, bottom at y 50 (scaled by 0.999 about the image's middle).
    EXPECT_NEAR(box.mLeft, 100, 0.5f);
    EXPECT_NEAR(box.mBottom, 50, 0.5f);
}

} // namespace
} // namespace Veze::Test
