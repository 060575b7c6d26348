// Values no font can have are refused when a font file is loaded, and measuring and drawing
// never overflow an int whatever the point size, scale or length of the text.
#include "FontFixture.h"

#include "framework/graphics/VertexBatch.h"
#include "tests/support/SourceRoot.h"
#include "tools/fonts/CompiledFontWriter.h"

#include <climits>
#include <functional>
#include <string>

namespace Veze
{
namespace
{

using Test::ReadFile;
using Test::WriteFile;

class FontRangeTest : public Test::FontFixture
{
protected:
    // One layer "MAIN" with the characters space, A and V, every value within range.
    static void FillLayer(FontData& data)
    {
        data.mDefaultPointSize = 14;
        FontLayer& layer = data.mLayers.emplace_back(&data);
        layer.mName = "MAIN";
        layer.SetLayerCharacterMap({L"A", L"V"});
        for (CharData& entry : layer.mCharData)
        {
            entry.mImageRect = TRect<int>(0, 0, 10, 12);
            entry.mWidth = 11;
        }
        layer.mImagePath = "fonts/main.png";
        layer.mAscent = 10;
        layer.mHeight = 12;
    }

    // Writes a compiled font changed by CHANGE and loads it through a font; mOutput gets what the
    // load printed.
    std::unique_ptr<ImageFont> LoadChanged(const std::function<void(FontData&)>& change)
    {
        FontData data;
        FillLayer(data);
        change(data);
        const std::string path = mDir.File("font.dat");
        EXPECT_TRUE(WriteCompiledFont(data, path));
        ::testing::internal::CaptureStdout();
        auto font = std::make_unique<ImageFont>(Veze::Test::kNoApp, path);
        mOutput = ::testing::internal::GetCapturedStdout();
        return font;
    }

    Graphics mGraphics;
};

TEST_F(FontRangeTest, CompiledFilesWithValuesNoFontCanHaveAreRefused)
{
    using Change = std::function<void(FontData&)>;
    auto layer = [](FontData& data) -> FontLayer& { return data.mLayers.front(); };
    const struct
    {
        const char* name;
        Change change;
        const char* reason;
    } cases[] = {
        {"colour above 255", [&](FontData& d) { layer(d).mColorMult.mRed = 256; },
         "layer MAIN colour multiplier red 256 is outside 0..255"},
        {"negative colour", [&](FontData& d) { layer(d).mColorAdd.mAlpha = -1; },
         "layer MAIN colour addition alpha -1 is outside 0..255"},
        {"draw mode", [&](FontData& d) { layer(d).mDrawMode = 7; },
         "layer MAIN draw mode 7 is outside -1..1"},
        {"ascent", [&](FontData& d) { layer(d).mAscent = 40000; },
         "layer MAIN ascent 40000 is outside -32767..32767"},
        {"spacing", [&](FontData& d) { layer(d).mSpacing = INT_MIN; },
         "layer MAIN spacing -2147483648 is outside -32767..32767"},
        {"point size", [&](FontData& d) { layer(d).mPointSize = -5; },
         "layer MAIN point size -5 is outside 0..32767"},
        {"default point size", [](FontData& d) { d.mDefaultPointSize = 1 << 20; },
         "default point size 1048576 is outside 0..32767"},
        {"character width", [&](FontData& d) { layer(d).mCharData[2].mWidth = 1 << 30; },
         "layer MAIN character 86 width 1073741824 is outside -32767..32767"},
        {"image rectangle", [&](FontData& d) { layer(d).mCharData[1].mImageRect.mWidth = -3; },
         "layer MAIN character 65 image width -3 is outside 0..32767"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ImageFont> font = LoadChanged(c.change);
        EXPECT_FALSE(font->mFontData->mInitialized);
        EXPECT_NE(mOutput.find("FontData: Error: Compiled Font Error in " + mDir.File("font.dat")),
                  std::string::npos)
            << mOutput;
        EXPECT_NE(mOutput.find(c.reason), std::string::npos) << mOutput;
        // A refused font measures and draws nothing.
        EXPECT_EQ(font->StringWidth(L"AV"), 0);
    }
    // The values at the ends of every range load.
    std::unique_ptr<ImageFont> edges = LoadChanged(
        [&](FontData& d)
        {
            layer(d).mColorMult = Color(255, 0, 255, 0);
            layer(d).mDrawMode = -1;
            layer(d).mAscent = -32767;
            layer(d).mCharData[0].mWidth = 32767;
        });
    EXPECT_TRUE(edges->mFontData->mInitialized) << mOutput;
}

TEST_F(FontRangeTest, DescriptorsAreHeldToTheSameRanges)
{
    auto data = LoadDescriptor("CreateLayer Main; LayerSetAscent Main 99999;");
    EXPECT_FALSE(data->mInitialized);
    EXPECT_NE(mOutput.find("layer MAIN ascent 99999 is outside -32767..32767"), std::string::npos) << mOutput;
    EXPECT_TRUE(LoadDescriptor("CreateLayer Main; LayerSetAscent Main 32767;")->mInitialized) << mOutput;
}

// Inputs found by fuzzing the font file target (its first byte picks the compiled form): a colour
// multiplier that overflowed the colour mixing and an image rectangle whose edge overflowed the
// clipping of the glyph draw. Both are refused on load now; measuring and drawing them must not
// reach undefined behaviour (the sanitizers of the test build stop at the first).
TEST_F(FontRangeTest, FuzzedFilesThatOverflowedAreRefused)
{
    for (const char* name : {"font-file-colour-overflow.bin", "font-file-rect-overflow.bin"})
    {
        SCOPED_TRACE(name);
        const std::string input =
            ReadFile(Veze::Test::SourceRoot() + "/tests/framework/graphics/data/" + name);
        ASSERT_GT(input.size(), 1u);
        ASSERT_EQ(input[0] & 1, 0);
        const std::string path = mDir.File("fuzzed.dat");
        WriteFile(path, input.substr(1));
        ::testing::internal::CaptureStdout();
        ImageFont font(Veze::Test::kNoApp, path);
        font.AddTag("bold");
        font.Prepare();
        const VezeString text = L"AV To, \u00e9 ^FF0000^x";
        const int width = font.StringWidth(text) + font.GetLineSpacing();
        int drawn = -1;
        font.DrawStringEx(&mGraphics, 0, 20, text, Color::White, &mGraphics.mClipRect, nullptr, &drawn);
        mOutput = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(font.mFontData->mInitialized);
        EXPECT_NE(mOutput.find("is outside"), std::string::npos) << mOutput;
        EXPECT_EQ(width, 0);
        EXPECT_EQ(drawn, 0);
    }
}

// A valid font at a huge point size over a long text: widths stop at the int range and glyphs
// far beyond any screen are not drawn, instead of wrapping around.
TEST_F(FontRangeTest, HugeSizesAndLongTextsSaturateInsteadOfOverflowing)
{
    std::unique_ptr<ImageFont> font = LoadChanged(
        [](FontData& d)
        {
            d.mLayers.front().mPointSize = 1;
            for (CharData& entry : d.mLayers.front().mCharData)
                entry.mWidth = 32767;
        });
    ASSERT_TRUE(font->mFontData->mInitialized) << mOutput;
    const VezeString text(70000, L'A');
    EXPECT_EQ(font->StringWidth(text), INT_MAX);
    font->SetPointSize(32767);
    EXPECT_EQ(font->CharWidth(L'A'), 32767 * 32767);
    EXPECT_EQ(font->StringWidth(L"AVAV"), INT_MAX);
    font->SetScale(1e9);
    EXPECT_EQ(font->CharWidth(L'A'), INT_MAX);
    font->SetScale(1);

    font->SetPointSize(1);
    mGL.ClearRecord();
    int drawn = 0;
    std::list<TRect<int>> areas;
    font->DrawStringEx(&mGraphics, 0, 20, text.substr(0, 100), Color::White, nullptr, &areas, &drawn);
    EXPECT_EQ(drawn, 100 * 32767);
    // Glyphs up to 2^20 pixels out are queued; the rest are refused.
    EXPECT_EQ(areas.size(), size_t((1 << 20) / 32767 + 1));
    for (const TRect<int>& area : areas)
        EXPECT_LE(area.mX, 1 << 20);
    // The whole text reaches past the int range: its width stops there.
    font->DrawStringEx(&mGraphics, 0, 20, text, Color::White, nullptr, nullptr, &drawn);
    EXPECT_EQ(drawn, INT_MAX);
}

TEST_F(FontRangeTest, VertexCoordinatesBeyondTheFormatAreHeldAtItsEdge)
{
    VertexCount = 0;
    ColorsCount = 0;
    BeginPrimitive(3, 4);
    AddVertex(5000.0f, -5000.0f, GlobalColor, 0, 0);
    AddVertex(4095.875f, -4096.0f, GlobalColor, 0, 0);
    AddVertex(1e30f, -1e30f, GlobalColor, 0, 0);
    EXPECT_EQ(Vertices[0].x, 32767);
    EXPECT_EQ(Vertices[0].y, -32768);
    EXPECT_EQ(Vertices[1].x, 32767);
    EXPECT_EQ(Vertices[1].y, -32768);
    EXPECT_EQ(Vertices[2].x, 32767);
    EXPECT_EQ(Vertices[2].y, -32768);
    VertexCount = 0;
}

} // namespace
} // namespace Veze
