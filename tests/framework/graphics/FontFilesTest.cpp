// Compiled font files (read with every count and length checked; a file cut anywhere fails) and
// legacy fonts made of an image strip and a metrics text.
#include "FontFixture.h"

#include "tools/fonts/CompiledFontWriter.h"

#include <cstdint>
#include <string>

namespace Veze
{
namespace
{

using Test::Codes;
using Test::ReadFile;
using Test::WriteFile;

// Checks the two binary-era ways of filling a FontData: compiled files through LoadBinary, and an
// image strip with a metrics text through LoadLegacy. For compiled files, WriteSample builds a
// font in memory and writes it with WriteCompiledFont; the tests then read it back, cut it short
// or change its bytes. Files with impossible counts are put together byte by byte instead, so
// those tests depend on the exact field order and sizes. Loads go into new FontData objects,
// because one that is already loaded refuses another load.
class FontFilesTest : public Test::FontFixture
{
protected:
    // A font with every field of a layer set to something other than its default.
    void FillLayer(FontLayer& layer, const std::string& name, const std::string& image)
    {
        layer.mName = name;
        layer.mRequiredTags = {"BOLD"};
        layer.mExcludedTags = {"SMALL", "TINY"};
        // This creates the character table, so it has to come before GetCharData. The space is in
        // the table too, although it is not listed.
        layer.SetLayerCharacterMap({L"A", L"V"});
        CharData& a = *layer.GetCharData(L'A');
        a.mImageRect = TRect<int>(1, 2, 3, 4);
        a.mOffset = TPoint<int>(-5, 6);
        a.mWidth = 7;
        a.mOrder = -8;
        // The key is built from the pair in reading order, A then V, whereas LookupKerningInfo
        // takes the second character first. The value -300 does not fit in 8 bits and is negative,
        // so it shows that both width and sign survive the file.
        layer.mKerningPairs = {{KerningKey(L'A', L'V'), -300}};
        layer.mColorMult = Color(1, 2, 3, 4);
        layer.mColorAdd = Color(5, 6, 7, 8);
        layer.mImagePath = image;
        layer.mDrawMode = 1;
        layer.mOffset = TPoint<int>(9, -10);
        layer.mSpacing = 11;
        layer.mMinPointSize = 12;
        layer.mMaxPointSize = 13;
        layer.mPointSize = 14;
        layer.mAscent = 15;
        layer.mAscentPadding = 16;
        layer.mHeight = 17;
        layer.mDefaultHeight = 18;
        layer.mLineSpacingOffset = 19;
        layer.mBaseOrder = 20;
        layer.mUseAlphaCorrection = false;
        layer.mMaxCharHeight = 21;
        layer.mMaxCharOffsetY = -22;
    }

    // Both layers deliberately have the same name, and their images differ so that one asks for
    // each pixel format. The file lies in the fixture's temporary folder.
    std::string WriteSample(const std::string& name = "font.dat")
    {
        FontData data;
        data.mDefaultPointSize = 14;
        data.mCharMap = {{'a', 'A'}};
        FillLayer(data.mLayers.emplace_back(&data), "MAIN", "fonts/main.png");
        FillLayer(data.mLayers.emplace_back(&data), "MAIN", "fonts/1024x768/OVERLOAD24-GRADIENT");
        const std::string path = mDir.File(name);
        EXPECT_TRUE(WriteCompiledFont(data, path));
        return path;
    }

    // Hides the base's printed output in mOutput and returns the loader's own result, which the
    // tests check together with mInitialized.
    bool LoadBinary(const std::string& path, FontData& data)
    {
        ::testing::internal::CaptureStdout();
        const bool ok = data.LoadBinary(nullptr, path);
        mOutput = ::testing::internal::GetCapturedStdout();
        return ok;
    }
};

TEST_F(FontFilesTest, CompiledFileRoundTrip)
{
    FontData data;
    ASSERT_TRUE(LoadBinary(WriteSample(), data));
    EXPECT_TRUE(data.mInitialized);
    EXPECT_EQ(data.mDefaultPointSize, 14);
    ASSERT_EQ(data.mCharMap.size(), 1u);
    EXPECT_EQ(data.mCharMap[0].mTo, 'A');
    ASSERT_EQ(data.mLayers.size(), 2u);
    // Two layers of one name: both are kept and the name finds the second.
    EXPECT_EQ(data.FindLayer("MAIN"), &data.mLayers.back());

    const FontLayer& layer = data.mLayers.front();
    EXPECT_EQ(layer.mRequiredTags, (std::vector<std::string>{"BOLD"}));
    EXPECT_EQ(layer.mExcludedTags, (std::vector<std::string>{"SMALL", "TINY"}));
    EXPECT_EQ(Codes(layer), (std::vector<int>{' ', 'A', 'V'}));
    const CharData& a = *layer.GetCharData(L'A');
    // The four fields were set to 1, 2, 3 and 4, which add up to 10.
    EXPECT_EQ(a.mImageRect.mX + a.mImageRect.mY + a.mImageRect.mWidth + a.mImageRect.mHeight, 10);
    EXPECT_EQ(a.mOffset.mX, -5);
    EXPECT_EQ(a.mOffset.mY, 6);
    EXPECT_EQ(a.mWidth, 7);
    EXPECT_EQ(a.mOrder, -8);
    ASSERT_NE(layer.LookupKerningInfo(L'V', L'A'), nullptr);
    EXPECT_EQ(layer.LookupKerningInfo(L'V', L'A')->mOffset, -300);
    EXPECT_EQ(layer.mColorMult.ToInt(), Color(1, 2, 3, 4).ToInt());
    EXPECT_EQ(layer.mColorAdd.ToInt(), Color(5, 6, 7, 8).ToInt());
    // Collected in one vector so that a single comparison covers them. The order must match the
    // expected list below, where nearly every value is different, so two fields read in the wrong
    // order would show.
    const std::vector<int> values = {layer.mDrawMode,  layer.mOffset.mX,     layer.mOffset.mY,
                                     layer.mSpacing,   layer.mMinPointSize,  layer.mMaxPointSize,
                                     layer.mPointSize, layer.mAscent,        layer.mAscentPadding,
                                     layer.mHeight,    layer.mDefaultHeight, layer.mLineSpacingOffset,
                                     layer.mBaseOrder, layer.mMaxCharHeight, layer.mMaxCharOffsetY};
    EXPECT_EQ(values, (std::vector<int>{1, 9, -10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, -22}));
    EXPECT_FALSE(layer.mUseAlphaCorrection);
    // FillLayer does not set this index; after loading a compiled file it is -1.
    EXPECT_EQ(layer.mMaxCharIndex, -1);

    // Images come from the resource folder; the special name in capitals is fetched in 32 bits.
    EXPECT_EQ(mImages.mRequests,
              (std::vector<std::string>{"res/fonts/main.png", "res/fonts/1024x768/OVERLOAD24-GRADIENT"}));
    EXPECT_EQ(mImages.mFormats, (std::vector<int>{2, 1}));
    // The loaded layer holds the path with the resource folder in front, not the shorter path that
    // was written to the file.
    EXPECT_EQ(layer.mImagePath, "res/fonts/main.png");
    EXPECT_EQ(layer.GetImage(), &mImages.mImage);
}

TEST_F(FontFilesTest, MinimalFileAndMissingImages)
{
    FontData empty;
    const std::string path = mDir.File("empty.dat");
    ASSERT_TRUE(WriteCompiledFont(empty, path));
    // The smallest file is the 4-byte opening mark, two 32-bit values, a 16-bit layer count and
    // the 4-byte closing mark: 4 + 4 + 4 + 2 + 4 = 18.
    EXPECT_EQ(ReadFile(path).size(), 18u);
    FontData data;
    EXPECT_TRUE(LoadBinary(path, data));
    EXPECT_TRUE(data.mLayers.empty());

    // A missing layer image is not an error; a name that only begins with the special one is
    // fetched in 16 bits.
    mImages.mAvailable = false;
    FontData withImage;
    withImage.mLayers.emplace_back(&withImage).mImagePath = "fonts/1024x768/Overload24-Gradient.png";
    ASSERT_TRUE(WriteCompiledFont(withImage, path));
    FontData loaded;
    EXPECT_TRUE(LoadBinary(path, loaded));
    // The layer is kept without an image, so code using a loaded layer has to expect a null image
    // here.
    EXPECT_EQ(loaded.mLayers.front().GetImage(), nullptr);
    EXPECT_EQ(mImages.mFormats, (std::vector<int>{2}));
}

TEST_F(FontFilesTest, FilesCutAnywhereOrWithBadMagicFail)
{
    const std::string whole = ReadFile(WriteSample());
    const std::string path = mDir.File("cut.dat");
    // Tries every length from 0 up to one byte less than the whole file, so the cut falls inside
    // each field in turn, the closing mark included. The length is added to the failure text to
    // show where a cut was accepted.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        WriteFile(path, whole.substr(0, length));
        FontData data;
        EXPECT_FALSE(LoadBinary(path, data)) << length;
        EXPECT_FALSE(data.mInitialized) << length;
    }
    // Position 0 is the first byte of the opening mark and size - 4 the first byte of the closing
    // one. Everything between them stays intact, so only the mark can cause the refusal.
    for (size_t at : {size_t(0), whole.size() - 4})
    {
        std::string bad = whole;
        bad[at] = 0x11;
        WriteFile(path, bad);
        FontData data;
        EXPECT_FALSE(LoadBinary(path, data)) << at;
    }
    FontData missing;
    // A missing compiled file makes LoadBinary return false, unlike Load with a missing
    // descriptor, which returns true.
    EXPECT_FALSE(LoadBinary(mDir.File("none.dat"), missing));
}

TEST_F(FontFilesTest, CountsAndLengthsBeyondTheFileAreRejected)
{
    // The length is given explicitly because the bytes contain zeros, at which a plain string
    // literal would end.
    const std::string magic("\xBB\x00\x00\xFF", 4);
    const std::string zero32(4, '\0');
    // Starts a file up to its first layer: the opening mark, a zero 32-bit value, a zero mapping
    // count and a layer count of 1, low byte first.
    const std::string layerHeader = magic + zero32 + zero32 + std::string("\x01\x00", 2);
    // Each case stops at the field it names. The mapping count is 0x7FFFFFFF with only the closing
    // mark behind it. The name length is 0x0100 = 256, one above the limit, and that many letters
    // do follow. The tag count is 65535 after a one-letter name. The character count is 65535
    // after six zero bytes, which are an empty name and two empty tag lists.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"mapping count", magic + zero32 + std::string("\xFF\xFF\xFF\x7F", 4) + magic},
        {"name longer than 255", layerHeader + std::string("\x00\x01", 2) + std::string(256, 'n') + magic},
        {"tag count", layerHeader + std::string("\x01\x00", 2) + "N" + std::string("\xFF\xFF", 2) + magic},
        {"character count", layerHeader + std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8) + magic},
    };
    const std::string path = mDir.File("bad.dat");
    for (const auto& c : cases)
    {
        WriteFile(path, c.bytes);
        FontData data;
        EXPECT_FALSE(LoadBinary(path, data)) << c.name;
    }
    // A negative layer count reads no layer.
    WriteFile(path, magic + zero32 + zero32 + std::string("\xFF\xFF", 2) + magic);
    // The bytes FF FF are -1 as a signed 16-bit count, so the file loads like the smallest one.
    FontData negative;
    EXPECT_TRUE(LoadBinary(path, negative));
    EXPECT_TRUE(negative.mLayers.empty());
}

TEST_F(FontFilesTest, LegacyMetrics)
{
    DDImage strip;
    // The strip is 22 wide to match the two character widths used below, 10 + 12.
    Veze::Test::ShapeImage(strip, 22, 30);
    const std::string metrics = mDir.File("legacy.txt");
    // The text gives the space's width, 8, then the ascent, 20, then pairs of a character and its
    // width. Line breaks separate values just as spaces do.
    WriteFile(metrics, "8 20 a 10\nb 12");
    FontData data;
    ASSERT_TRUE(data.LoadLegacy(&strip, metrics));
    EXPECT_TRUE(data.mInitialized);
    EXPECT_EQ(data.mSourceFile, metrics);
    const FontLayer& layer = *data.FindLayer("MAIN");
    EXPECT_EQ(Codes(layer), (std::vector<int>{' ', 'a', 'b'}));
    EXPECT_EQ(layer.GetCharData(L' ')->mWidth, 8);
    EXPECT_EQ(layer.GetCharData(L' ')->mImageRect.mWidth, 0);
    const TRect<int> a = layer.GetCharData(L'a')->mImageRect;
    const TRect<int> b = layer.GetCharData(L'b')->mImageRect;
    // Characters are cut from the strip from left to right in file order: a takes x = 0 to 10 and
    // b starts at 10. Their height is that of the strip, 30. The space takes no part of the image.
    EXPECT_EQ(std::vector<int>({a.mX, a.mY, a.mWidth, a.mHeight}), std::vector<int>({0, 0, 10, 30}));
    EXPECT_EQ(std::vector<int>({b.mX, b.mY, b.mWidth, b.mHeight}), std::vector<int>({10, 0, 12, 30}));
    EXPECT_EQ(layer.GetCharData(L'b')->mWidth, 12);
    EXPECT_EQ(layer.mAscent, 20);
    EXPECT_EQ(layer.mDefaultHeight, 30);
    // The layer uses the caller's image itself, not a copy, so the strip is declared before the
    // font data and outlives it.
    EXPECT_EQ(layer.GetImage(), &strip);
    // Only small letters are in the file, so each gets a mapping from its capital and text in
    // capitals can still be drawn.
    ASSERT_EQ(data.mCharMap.size(), 2u);
    EXPECT_EQ(data.mCharMap[0].mFrom, 'A');
    EXPECT_EQ(data.mCharMap[0].mTo, 'a');
    EXPECT_EQ(data.mCharMap[1].mFrom, 'B');
    EXPECT_FALSE(data.LoadLegacy(&strip, metrics)); // loaded already

    // Without any pairs the font still loads, holding just the space and no mappings.
    WriteFile(metrics, "8 20");
    FontData spaceOnly;
    ASSERT_TRUE(spaceOnly.LoadLegacy(&strip, metrics));
    EXPECT_EQ(Codes(spaceOnly.mLayers.front()), (std::vector<int>{' '}));
    EXPECT_TRUE(spaceOnly.mCharMap.empty());

    // Capitals map to small letters and small letters without capitals the other way.
    WriteFile(metrics, "4 10 Q 3 z 5 Z 6");
    FontData mixed;
    ASSERT_TRUE(mixed.LoadLegacy(&strip, metrics));
    // Q has no small letter in the file, so q maps to it. Both forms of z are present, so neither
    // needs a mapping and one entry remains.
    ASSERT_EQ(mixed.mCharMap.size(), 1u);
    EXPECT_EQ(mixed.mCharMap[0].mFrom, 'q');
    EXPECT_EQ(mixed.mCharMap[0].mTo, 'Q');

    FontData missing;
    EXPECT_FALSE(missing.LoadLegacy(&strip, mDir.File("none.txt")));
    EXPECT_FALSE(missing.mInitialized);
}

} // namespace
} // namespace Veze
