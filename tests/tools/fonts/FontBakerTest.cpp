// Baking a TrueType font: the glyph atlas and layer, and the descriptor and compiled outputs
// loading back as fonts that measure alike.
#include "tools/fonts/FontBaker.h"
#include "tools/fonts/CompiledFontWriter.h"

#include "framework/graphics/FontImageSource.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace Veze
{
namespace
{

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The fonts here are built with a null app, which the fixture's loader can take because it ignores
// its app argument.
VezeAppBase* const kNoApp = nullptr;

// Swaps the global font image loader for one that answers every request with the same blank 512 by
// 512 image and records the path, so a test can check which picture a font asked for without
// decoding it.
class FontBakerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mImage.mWidth = 512;
        mImage.mHeight = 512;
        mEntry.mImage = &mImage;
        // The lambda captures this fixture, so the loader that was set before is kept and TearDown
        // puts it back; left installed, the lambda would point at a destroyed object.
        mPrevious = SetFontImageLoader(
            [this](VezeAppBase*, const std::string& path, PixelFormat)
            {
                mRequests.push_back(path);
                return SharedImageRef(&mEntry);
            });
    }
    void TearDown() override { SetFontImageLoader(mPrevious); }

    Veze::Test::TempDir mDir{"bake"};
    DDImage mImage;
    SharedImage mEntry;
    FontImageLoader mPrevious;
    std::vector<std::string> mRequests;
};

TEST_F(FontBakerTest, BakesGlyphsIntoOneLayer)
{
    FontBakeOptions options;
    options.mFontPath = kDejaVu;
    options.mPixelSize = 20;
    options.mChars = PrintableAscii() + L"\xE9";
    FontData data;
    GlyphAtlas atlas;
    std::string error;
    ASSERT_TRUE(BakeFont(options, &data, &atlas, &error)) << error;
    ASSERT_EQ(data.mLayers.size(), 1u);
    const FontLayer& layer = data.mLayers.front();
    EXPECT_EQ(atlas.mWidth, 512);
    // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 & 299 is
    // 296.
    EXPECT_EQ(atlas.mHeight & (atlas.mHeight - 1), 0); // a power of two
    ASSERT_NE(layer.GetCharData(L' '), nullptr);
    ASSERT_NE(layer.GetCharData(L'W'), nullptr);
    ASSERT_NE(layer.GetCharData(L'\xE9'), nullptr);
    EXPECT_GT(layer.GetCharData(L'W')->mWidth, layer.GetCharData(L'i')->mWidth);
    // A space has no ink to measure, yet it must still move the pen forward.
    EXPECT_GT(layer.GetCharData(L' ')->mWidth, 0);
    EXPECT_GE(layer.mAscent, 15);
    EXPECT_GT(layer.mHeight, layer.mAscent);
    // Every rectangle lies in the atlas and holds ink where a visible glyph is.
    const CharData& w = *layer.GetCharData(L'W');
    // Counts pixels above half coverage, so the faint edges of smoothed strokes don't pass for
    // ink.
    int ink = 0;
    for (int y = w.mImageRect.mY; y < w.mImageRect.mY + w.mImageRect.mHeight; ++y)
        for (int x = w.mImageRect.mX; x < w.mImageRect.mX + w.mImageRect.mWidth; ++x)
            ink += atlas.mAlpha[size_t(y * atlas.mWidth + x)] > 128;
    EXPECT_GT(ink, 20);
    for (const CharData& entry : layer.mCharData)
    {
        EXPECT_LE(entry.mImageRect.mX + entry.mImageRect.mWidth, atlas.mWidth);
        EXPECT_LE(entry.mImageRect.mY + entry.mImageRect.mHeight, atlas.mHeight);
    }

    // Only the path changes from the bake that worked, so the failure comes from the absent file,
    // and the error must name it.
    options.mFontPath = mDir.File("none.ttf");
    EXPECT_FALSE(BakeFont(options, &data, &atlas, &error));
    EXPECT_NE(error.find("none.ttf"), std::string::npos);
}

TEST_F(FontBakerTest, DescriptorAndCompiledFileMeasureAlike)
{
    FontBakeOptions options;
    options.mFontPath = kDejaVu;
    options.mPixelSize = 18;
    options.mChars = PrintableAscii() + L"\xE9";
    FontData data;
    GlyphAtlas atlas;
    std::string error;
    ASSERT_TRUE(BakeFont(options, &data, &atlas, &error)) << error;
    ASSERT_TRUE(WriteGlyphAtlasPng(atlas, mDir.File("baked.png")));
    ASSERT_TRUE(WriteFontDescriptor(data, "baked.png", mDir.File("baked.txt")));
    // The descriptor is already written with its own picture name; this path goes into the
    // compiled file alone.
    data.mLayers.front().mImagePath = "fonts/baked.png";
    ASSERT_TRUE(WriteCompiledFont(data, mDir.File("baked.dat")));
    // A PNG file starts with one non-text byte, so the letters begin at index 1.
    EXPECT_EQ(Veze::Test::ReadFile(mDir.File("baked.png")).substr(1, 3), "PNG");

    ::testing::internal::CaptureStdout();
    // Output is captured while the fonts load, so that a failed descriptor load can show it in the
    // assertion.
    ImageFont fromText(kNoApp, mDir.File("baked.txt"));
    ImageFont fromDat(kNoApp, mDir.File("baked.dat"));
    const std::string output = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(fromText.mFontData->mInitialized) << output;
    ASSERT_TRUE(fromDat.mFontData->mInitialized);
    // The descriptor's picture is looked up beside the descriptor, while the compiled path is
    // requested as stored. The order follows the two constructors above.
    EXPECT_EQ(mRequests, (std::vector<std::string>{mDir.File("baked.png"), "fonts/baked.png"}));
    // The texts cover pairs that fonts often kern (AV, Ty, To), quotes and a backslash, and a
    // letter outside ASCII.
    for (const wchar_t* text : {L"AVATAR Wolf", L"It's \"quoted\" \\ caf\xE9", L"Ty, To."})
        EXPECT_EQ(fromText.StringWidth(text), fromDat.StringWidth(text));
    // Two fonts that both measured zero would agree above, so one real width is required.
    EXPECT_GT(fromText.StringWidth(L"Hello"), 30);
    EXPECT_EQ(fromText.GetAscent(), fromDat.GetAscent());
    EXPECT_EQ(fromText.GetLineSpacing(), fromDat.GetLineSpacing());
    EXPECT_EQ(fromText.GetMaxCharHeight(), fromDat.GetMaxCharHeight());
    EXPECT_EQ(fromText.GetCenteredHeight(), fromDat.GetCenteredHeight());
}

TEST(CompiledFontWriterTest, UnstorableFontsLeaveNoFile)
{
    Veze::Test::TempDir dir("writer");
    FontData data;
    data.mLayers.emplace_back(&data).mName = std::string(256, 'n');
    EXPECT_FALSE(WriteCompiledFont(data, dir.File("long.dat")));
    // A refused font must not leave an empty or partial file behind.
    EXPECT_FALSE(std::ifstream(dir.File("long.dat")).good());
    EXPECT_FALSE(WriteCompiledFont(FontData(), dir.File("missing/dir/x.dat")));
}

} // namespace
} // namespace Veze
