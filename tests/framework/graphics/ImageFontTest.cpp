// The image font: active layers by point size, scale and tags, metrics, kerned widths, and
// drawing through the shared pool of glyph draws and its order buckets.
#include "FontFixture.h"

#include <list>
#include <string>

namespace Veze
{
namespace
{

// One layer: A (10 wide) and V (12 wide, drawn 1 right and 2 down), spacing 1, "AV" kerned by -3.
const char* const kOneLayer = "CreateLayer Main;\n"
                              "LayerSetImage Main 'g.png';\n"
                              "LayerSetImageMap Main ('A', 'V') ((0, 0, 10, 20), (10, 0, 12, 24));\n"
                              "LayerSetCharWidths Main ('A', 'V', ' ') (10, 12, 4);\n"
                              "LayerSetCharOffsets Main ('V') ((1, 2));\n"
                              "LayerSetSpacing Main 1;\n"
                              "LayerSetKerningPairs Main ('AV') (-3);\n"
                              "LayerSetAscent Main 16;\n"
                              "SetCharMap ('a') ('A');\n";

// Loading a font, the recorded GL draws and EndFrame come from the base fixture; Draw below adds
// the common call. A drawn string can be checked at two stages: the rectangles that DrawStringEx
// queues are known at once, while the vertices appear in mGL.mDraws when the batch is submitted.
class ImageFontTest : public Test::FontFixture
{
protected:
    // Draws text at (100, 50) and answers the queued glyph rectangles.
    std::list<TRect<int>> Draw(ImageFont& font, const VezeString& text, int* width)
    {
        Graphics g;
        std::list<TRect<int>> areas;
        // The y given is the baseline: a glyph's top lies above it by the layer's ascent.
        // Rectangles come back in queue order, one for each drawn character in each active layer.
        // Both areas and width may be null, as later tests pass them.
        font.DrawStringEx(&g, 100, 50, text, Color::White, &g.mClipRect, &areas, width);
        return areas;
    }
};

TEST_F(ImageFontTest, KernedWidthsAndPlacement)
{
    auto font = LoadFont(kOneLayer);
    ASSERT_TRUE(font->mFontData->mInitialized) << mOutput;
    // The advance of A is 10 + 1 spacing - 3 kerning = 8, and the last character adds only its own
    // width: 8 + 12 = 20.
    EXPECT_EQ(font->StringWidth(L"AV"), 20);
    EXPECT_EQ(font->StringWidth(L"VA"), 23); // no pair (V, A): spacing only
    EXPECT_EQ(font->CharWidth(L'V'), 12);
    // The second argument is the character before: V after A adds 12 + 1 - 3 = 10. With the 10 of
    // A this gives the 20 that StringWidth answers for the pair.
    EXPECT_EQ(font->CharWidthKern(L'V', L'A'), 10);
    EXPECT_EQ(font->StringWidth(L"aV"), 20); // a is measured as A
    // The unknown character has no width of its own but parts the kerned pair, so the sum is 10 +
    // 1 + 12 without the -3.
    EXPECT_EQ(font->StringWidth(L"A?V"), 23);

    int width = 0;
    const auto areas = Draw(*font, L"AV", &width);
    EXPECT_EQ(width, 20);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas.front().mX, 100);
    // The baseline less the ascent: 50 - 16.
    EXPECT_EQ(areas.front().mY, 34);
    EXPECT_EQ(areas.back().mX, 109); // 100 + 8, plus the glyph's offset 1
    EXPECT_EQ(areas.back().mY, 36);  // 50 - (16 - 2)
    EXPECT_EQ(areas.back().mWidth, 12);
    EXPECT_EQ(areas.back().mHeight, 24);
    EXPECT_EQ(mGL.mDraws.size(), 0u); // still in the batch

    // Unknown characters neither draw nor move the pen; the space queues an empty rectangle.
    const auto spaced = Draw(*font, L"A?\x263A V", &width);
    EXPECT_EQ(width, 10 + 1 + 4 + 1 + 12);
    ASSERT_EQ(spaced.size(), 3u);
    // The layer gives the space a width but no image rectangle, so it moves the pen with nothing
    // to show.
    EXPECT_EQ(std::next(spaced.begin())->mWidth, 0);
}

TEST_F(ImageFontTest, MetricsFollowTheActiveLayers)
{
    // Glow needs a tag, so at first the metrics come from Fill alone: line spacing is its height
    // 20 plus its offset 2.
    auto font = LoadFont("CreateLayer Fill; LayerSetAscent Fill 16; LayerSetHeight Fill 20;"
                         "LayerSetAscentPadding Fill 3; LayerSetLineSpacingOffset Fill 2;"
                         "CreateLayer Glow; LayerSetAscent Glow 18; LayerSetAscentPadding Glow 1;"
                         "LayerSetLineSpacingOffset Glow 5; LayerRequireTags Glow ('glow');");
    ASSERT_TRUE(font->mFontData->mInitialized) << mOutput;
    EXPECT_EQ(font->GetAscent(), 16);
    EXPECT_EQ(font->GetHeight(), 20);
    EXPECT_EQ(font->GetAscentPadding(), 3);
    EXPECT_EQ(font->GetLineSpacing(), 22);
    EXPECT_TRUE(font->AddTag("Glow"));
    EXPECT_EQ(font->GetAscent(), 16); // not regenerated until Prepare
    font->Prepare();
    // With both layers active the ascent is the greater of 16 and 18, while the padding is the
    // smaller of 3 and 1.
    EXPECT_EQ(font->GetAscent(), 18);
    EXPECT_EQ(font->GetAscentPadding(), 1);
    // Height and offset are taken separately over the layers: height 20 from Fill plus offset 5
    // from Glow.
    EXPECT_EQ(font->GetLineSpacing(), 25);
    EXPECT_EQ(font->mActiveLayers.size(), 2u);
}

TEST_F(ImageFontTest, TagsSwitchLayers)
{
    auto font = LoadFont("CreateLayer Plain; CreateLayer Bold; LayerRequireTags Bold ('BOLD');"
                         "CreateLayer Thin; LayerExcludeTags Thin ('bold', 'x');");
    ASSERT_TRUE(font->mFontData->mInitialized) << mOutput;
    auto names = [&font]
    {
        // Changing a tag leaves the old layer list in place, so the names are read only after
        // Prepare has rebuilt it.
        font->Prepare();
        std::string joined;
        for (const ActiveFontLayer& active : font->mActiveLayers)
            joined += active.mBaseLayer->mName + " ";
        return joined;
    };
    // Layer names are kept in upper case, and the active layers stand in the order in which the
    // script created them.
    EXPECT_EQ(names(), "PLAIN THIN ");
    EXPECT_TRUE(font->AddTag("bold"));
    // Tags match without regard to case, so this is the same tag again and the answer is false:
    // nothing changed.
    EXPECT_FALSE(font->AddTag("BOLD"));
    EXPECT_TRUE(font->HasTag("Bold"));
    // One excluded tag is enough to drop Thin; its other one, x, is not set.
    EXPECT_EQ(names(), "PLAIN BOLD ");
    EXPECT_TRUE(font->RemoveTag("BOLD"));
    EXPECT_FALSE(font->RemoveTag("BOLD"));
    EXPECT_EQ(names(), "PLAIN THIN ");
}

TEST_F(ImageFontTest, PointRanges)
{
    // Both ends of a range belong to it, and an upper end of -1 leaves it open. So 20 still has
    // both layers, while 21 keeps only Open.
    auto font = LoadFont("CreateLayer Ranged; LayerPointRange Ranged 10 20; CreateLayer Open;"
                         "LayerPointRange Open 10 -1; SetDefaultPointSize 12;");
    ASSERT_TRUE(font->mFontData->mInitialized) << mOutput;
    // The script's default size becomes the current size of a newly loaded font.
    EXPECT_EQ(font->GetPointSize(), 12);
    EXPECT_EQ(font->GetDefaultPointSize(), 12);
    const struct
    {
        int size;
        size_t active;
    } cases[] = {{9, 0}, {10, 2}, {20, 2}, {21, 1}, {1000, 1}};
    for (const auto& c : cases)
    {
        font->SetPointSize(c.size);
        font->Prepare();
        EXPECT_EQ(font->mActiveLayers.size(), c.active) << c.size;
    }
}

TEST_F(ImageFontTest, ScaledFontsMeasureButDoNotDraw)
{
    auto font = LoadFont(std::string(kOneLayer) + "LayerSetHeight Main 21;");
    font->SetScale(2.0);
    ::testing::internal::CaptureStdout();
    // One capture spans both measurements, so the message expected once shows that the second call
    // reuses the layers built by the first.
    EXPECT_EQ(font->StringWidth(L"AV"), 20 + 24 + 1 - 6); // spacing unscaled, kerning scaled
    EXPECT_EQ(font->StringWidth(L"AV"), 39);              // no second regeneration
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "**** UNSUPPORTED ****\n");
    EXPECT_EQ(font->GetAscent(), 32);
    EXPECT_EQ(font->GetHeight(), 42);
    int width = 0;
    Draw(*font, L"AV", &width);
    // The width is still reported for a scaled font, though EndFrame then finds nothing to submit.
    EXPECT_EQ(width, 20 + 24 + 1 - 6);
    EndFrame();
    EXPECT_TRUE(mGL.mDraws.empty());
}

TEST_F(ImageFontTest, DrawOrderLayersAndColours)
{
    auto font = LoadFont("CreateLayer Shadow; LayerSetImage Shadow 'g.png';"
                         "LayerSetImageMap Shadow ('A') ((0, 0, 8, 8)); LayerSetCharWidths Shadow ('A') (8);"
                         "LayerSetColorMult Shadow (0, 0, 0, 0.5); LayerSetOffset Shadow (2, -2);"
                         "CreateLayer Fill; LayerSetImage Fill 'g.png';"
                         "LayerSetImageMap Fill ('A') ((8, 0, 8, 8)); LayerSetCharWidths Fill ('A') (8);"
                         "LayerSetColorAdd Fill (0, 0, 0.2, 0); LayerSetDrawMode Fill 1;");
    ASSERT_TRUE(font->mFontData->mInitialized) << mOutput;
    Graphics g;
    // A colour with distinct channels shows which layer changed what: the shadow's factors clear
    // red, green and blue and halve alpha, the fill only adds 0.2 * 255 = 51 to blue.
    g.SetColor(Color(200, 100, 250, 255));
    std::list<TRect<int>> areas;
    font->DrawStringEx(&g, 0, 20, L"AA", g.GetColor(), &g.mClipRect, &areas, nullptr);
    // Queued per character in layer order, drawn by order: the whole shadow first.
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_EQ(areas.front().mX, 2);
    EndFrame();
    ASSERT_EQ(mGL.mDraws.size(), 2u); // a change of draw mode submits the batch
    const auto& shadow = mGL.mDraws[0];
    // A glyph is two triangles, 6 vertices with x and y each, so 24 numbers are both shadow
    // glyphs. Coordinates are in eighths of a pixel, and the second glyph starts at index 12, at 8
    // + 2 = 10 pixels.
    ASSERT_EQ(shadow.mXY.size(), 24u);
    EXPECT_EQ(shadow.mXY[0], 2 * 8);
    EXPECT_EQ(shadow.mXY[12], 10 * 8);
    EXPECT_EQ(mGL.mDraws[1].mXY[0], 0);
    // Shadow: (0, 0, 0, 127), premultiplied; fill: blue 250 + 51 capped at 255.
    const uint32_t shadowColour = shadow.mColors.empty() ? shadow.mColor : shadow.mColors[0];
    const uint32_t fillColour =
        mGL.mDraws[1].mColors.empty() ? mGL.mDraws[1].mColor : mGL.mDraws[1].mColors[0];
    EXPECT_EQ(shadowColour, 0x7F000000u);
    EXPECT_EQ(fillColour, 0xFFFF64C8u);
    // The context keeps its colour, draw mode and colourise flag.
    EXPECT_EQ(g.GetColor().ToInt(), Color(200, 100, 250, 255).ToInt());
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());
}

TEST_F(ImageFontTest, OrdersBeyondTheBucketsClampAndKeepQueueOrder)
{
    // B has order -500 + 300 = -200 and A has -500. Sorted by these numbers A would come first and
    // xy[0] would be 4 * 8; clamped, they tie.
    auto font = LoadFont("CreateLayer Low; LayerSetImage Low 'g.png'; LayerSetImageMap Low ('A', 'B')"
                         "((0, 0, 4, 4), (4, 0, 4, 4)); LayerSetCharWidths Low ('A', 'B') (4, 4);"
                         "LayerSetBaseOrder Low -500; LayerSetCharOrders Low ('B') (300);");
    ASSERT_TRUE(font->mFontData->mInitialized) << mOutput;
    Graphics g;
    font->DrawStringEx(&g, 0, 10, L"BAB", Color::White, &g.mClipRect, nullptr, nullptr);
    EndFrame();
    ASSERT_EQ(mGL.mDraws.size(), 1u);
    const auto& xy = mGL.mDraws[0].mXY;
    ASSERT_EQ(xy.size(), 36u);
    // Every order lands in bucket 0 (-500 and -200): queue order, B A B.
    EXPECT_EQ(xy[0], 0);
    EXPECT_EQ(xy[12], 4 * 8);
    EXPECT_EQ(xy[24], 8 * 8);
}

TEST_F(ImageFontTest, ThePoolHoldsAtMost4096Glyphs)
{
    auto font = LoadFont(kOneLayer);
    int width = 0;
    const auto areas = Draw(*font, VezeString(5000, L'A'), &width);
    EXPECT_EQ(areas.size(), 4096u);
    // Measuring stops with the drawing when the pool is full. Each drawn A counts 10 + 1, the last
    // one too, because more text follows it.
    EXPECT_EQ(width, 4096 * 11);
}

TEST_F(ImageFontTest, EmptyTextAndFontsWithoutData)
{
    auto font = LoadFont(kOneLayer);
    // Starting from -1 shows that 0 is really written and not just left over.
    int width = -1;
    EXPECT_TRUE(Draw(*font, L"", &width).empty());
    EXPECT_EQ(width, 0);

    ::testing::internal::CaptureStdout();
    ImageFont broken(Veze::Test::kNoApp, mDir.File("missing.txt"));
    ImageFont noExtension(Veze::Test::kNoApp, mDir.File("font"));
    ImageFont other(Veze::Test::kNoApp, mDir.File("font.png"));
    ::testing::internal::GetCapturedStdout();
    for (ImageFont* f : {&broken, &noExtension, &other})
    {
        // A font that fails to load still has a data object, only not an initialised one; drawing
        // and measuring then give nothing and zero.
        EXPECT_FALSE(f->mFontData->mInitialized);
        width = -1;
        EXPECT_TRUE(Draw(*f, L"AV", &width).empty());
        EXPECT_EQ(width, 0);
        EXPECT_EQ(f->StringWidth(L"AV"), 0);
    }
    Veze::Test::WriteFile(mDir.File("upper.TXT"), "CreateLayer X;");
    // The extension is compared without regard to case.
    ImageFont upper(Veze::Test::kNoApp, mDir.File("upper.TXT"));
    EXPECT_TRUE(upper.mFontData->mInitialized);
}

TEST_F(ImageFontTest, CopiesShareTheDataAndKeepTheirOwnState)
{
    auto font = LoadFont(kOneLayer);
    font->AddTag("one");
    Font* copy = font->Duplicate();
    auto* imageCopy = dynamic_cast<ImageFont*>(copy);
    ASSERT_NE(imageCopy, nullptr);
    EXPECT_EQ(imageCopy->mFontData, font->mFontData);
    // The copy adds a reference to the same data, and deleting it gives that reference back. The
    // caller owns what Duplicate returns.
    EXPECT_EQ(font->mFontData->mRefCount.load(), 2);
    EXPECT_EQ(imageCopy->mTags, font->mTags);
    EXPECT_FALSE(imageCopy->mActiveLayersValid); // the tag was added without Prepare
    EXPECT_TRUE(imageCopy->mActiveLayers.empty());
    // Measuring prepares the copy by itself, and the extra tag does not matter to a layer without
    // tag conditions.
    EXPECT_EQ(imageCopy->StringWidth(L"AV"), 20);
    imageCopy->SetPointSize(99);
    EXPECT_EQ(font->GetPointSize(), 0);
    delete copy;
    EXPECT_EQ(font->mFontData->mRefCount.load(), 1);

    font->Prepare();
    std::unique_ptr<Font> valid(font->Duplicate());
    // A font that is already prepared hands its active layers on, so this copy has them without a
    // Prepare of its own.
    EXPECT_EQ(static_cast<ImageFont*>(valid.get())->mActiveLayers.size(), 1u);
}

} // namespace
} // namespace Veze
