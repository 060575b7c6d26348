// Font descriptors: each command's effect, its error texts and which errors stop the reading.
#include "FontFixture.h"

#include <string>

namespace Veze
{
namespace
{

using Test::Codes;
using Test::FontFixture;

// Loads small font descriptors and checks the resulting layers, defines and error texts. Each test
// passes its text to LoadDescriptor, which writes it to a temporary file, loads it into a new
// FontData and leaves the printed output in mOutput. The next LoadDescriptor call replaces
// mOutput, so a test has to look at it before loading again. Glyph images come from the fixture's
// mImages, which answers requests with one 256 x 64 image and records the paths and formats asked
// for. An error text and mInitialized are checked separately, because some errors leave the font
// usable.
class FontDescriptorTest : public FontFixture
{
protected:
    // Expected values are in the order red, green, blue, alpha. A mismatch is reported at the
    // lines in here, so the caller's line does not show in the failure.
    void ExpectColor(const Color& c, int r, int g, int b, int a)
    {
        EXPECT_EQ(c.mRed, r);
        EXPECT_EQ(c.mGreen, g);
        EXPECT_EQ(c.mBlue, b);
        EXPECT_EQ(c.mAlpha, a);
    }
};

TEST_F(FontDescriptorTest, CommandsFailWithTheirMessages)
{
    struct Case
    {
        const char* commands; // after CreateLayer Main and LayerSetImage Main 'glyphs.png'
        const char* message;  // "" for a command that succeeds
        // Kept apart from the message because an error need not stop the load: the repeated
        // CreateLayer prints its text and still ends with an initialized font.
        bool initialized;
    };
    // The rectangle cases are built around the fixture's 256 x 64 image: a width of 257 or a
    // height of 65 is one pixel too much, x = -1 starts outside, and (0, 0, 256, 64) fills the
    // image exactly and is accepted. The message spellings have to match the loader's output
    // letter for letter.
    const Case cases[] = {
        {"Frobnicate Main;", "Unknown Command", false},
        {"LayerSetAscent Main;", "Invalid Number of Parameters", false},
        {"LayerSetAscent Main 1 2;", "Invalid Number of Parameters", false},
        {"LayerSetAscent Other 1;", "Undefined Layer", false},
        {"LayerSetAscent (Main) 1;", "Invalid Paramater Type", false},
        {"LayerSetAscent Main abc;", "Invalid Paramater Type", false},
        {"LayerSetDrawMode Main 2;", "Invalid Paramater Type", false},
        {"LayerSetDrawMode Main -1;", "Invalid Paramater Type", false},
        {"LayerSetColorMult Main (1, 1, 1);", "Invalid Paramater Type", false},
        {"LayerSetColorMult Main (1, 2, 1, 1);", "Invalid Paramater Type", false},
        {"LayerSetOffset Main (1, 2, 3);", "Invalid Paramater Type", false},
        {"Define 12 (1);", "Invalid Paramater Type", false},
        {"Define N (Missing);", "Unable to Dereference \"Missing\"", false},
        {"LayerSetCharWidths Main ('A', 'B') (1);", "List Size Mismatch", false},
        {"LayerSetCharWidths Main ('AB') (1);", "Invalid Paramater Type", false},
        {"LayerSetImageMap Main ('A') ((0, 0, 257, 10));", "Image rectangle out of bounds", false},
        {"LayerSetImageMap Main ('A') ((-1, 0, 5, 10));", "Image rectangle out of bounds", false},
        {"LayerSetImageMap Main ('A') ((0, 0, 5, 65));", "Image rectangle out of bounds", false},
        {"LayerSetImageMap Main ('A') ((0, 0, 256, 64));", "", true},
        {"LayerSetImageMap Main ('A' 'B') ((0, 0, 5, 5));", "List Size Mismatch", false},
        {"LayerSetKerningPairs Main ('AV', 'A') (-2, 1);", "Invalid Paramater Type", false},
        {"SetCharMap ('a', 'bc') ('A', 'B');", "Invalid Paramater Type", false},
        {"CreateLayer Main;", "Layer Already Exists", true},
        {"LayerPointRange Main 10 x;", "Invalid Paramater Type", false},
        {"LayerSetAlphaCorrection Main x;", "Invalid Paramater Type", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.commands);
        auto data =
            LoadDescriptor(std::string("CreateLayer Main;\nLayerSetImage Main 'glyphs.png';\n") + c.commands);
        EXPECT_EQ(data->mInitialized, c.initialized);
        // A command that succeeds must print nothing at all, while for a failing one it is enough
        // that the message and line number occur somewhere in the output.
        if (*c.message == 0)
            EXPECT_EQ(mOutput, "");
        else
            EXPECT_NE(mOutput.find(std::string(c.message) + " on Line 3:"), std::string::npos) << mOutput;
    }
}

TEST_F(FontDescriptorTest, ErrorTextNamesTheFileLineAndCommand)
{
    auto data = LoadDescriptor("# a comment\nCreateLayer A;\n\n  LayerSetAscent\n  B 3;\n");
    EXPECT_FALSE(data->mInitialized);
    const std::string path = mDir.File("font.txt");
    EXPECT_EQ(mOutput, "FontData: Error: Font Descriptor Error in " + path +
                           "\r\nUndefined Layer on Line 4:\r\n\r\nLayerSetAscent\nB 3\n"
                           "FontData: Error: Font Descriptor Error in " +
                           path + "\r\nInvalid Paramater Type on Line 4:\r\n\r\nLayerSetAscent\nB 3\n");

    auto missing = std::make_unique<FontData>();
    ::testing::internal::CaptureStdout();
    // Load returns true even though the file cannot be opened, so its result does not tell whether
    // a font was read; mInitialized does.
    EXPECT_TRUE(missing->Load(nullptr, mDir.File("none.txt")));
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Unable to open file: "), std::string::npos);
    EXPECT_FALSE(missing->mInitialized);
}

TEST_F(FontDescriptorTest, CommandWordsAndLayerNamesIgnoreCase)
{
    // The layer name is stored in capitals however it was typed, which is why the lookup and the
    // name check use MAIN. Numbers may be hexadecimal: 0x10 becomes a height of 16.
    auto data = LoadDescriptor("createlayer main; LAYERSETASCENT Main 12; layersetheight MAIN 0x10;");
    ASSERT_TRUE(data->mInitialized) << mOutput;
    FontLayer* layer = data->FindLayer("MAIN");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->mName, "MAIN");
    EXPECT_EQ(layer->mAscent, 12);
    EXPECT_EQ(layer->mHeight, 16);
    EXPECT_FALSE(data->Load(nullptr, mDir.File("font.txt"))); // loaded already
}

TEST_F(FontDescriptorTest, EmptyDescriptorLoadsWithoutLayers)
{
    auto data = LoadDescriptor("# nothing\n");
    EXPECT_TRUE(data->mInitialized);
    EXPECT_TRUE(data->mLayers.empty());
}

TEST_F(FontDescriptorTest, DuplicateLayerNamesKeepBothLayers)
{
    // The second CreateLayer adds a layer in spite of its error, but the name keeps pointing to
    // the first. The last command therefore changes the front layer's ascent from 5 to 7, and the
    // back layer stays at 0. Compiled files differ: there the name finds the later layer.
    auto data = LoadDescriptor("CreateLayer A; LayerSetAscent A 5; CreateLayer a; LayerSetAscent A 7;");
    EXPECT_TRUE(data->mInitialized);
    EXPECT_NE(mOutput.find("Layer Already Exists"), std::string::npos);
    ASSERT_EQ(data->mLayers.size(), 2u);
    EXPECT_EQ(data->mLayers.front().mAscent, 7);
    EXPECT_EQ(data->mLayers.back().mAscent, 0);
    EXPECT_EQ(data->mLayers.back().mBaseOrder, 1);
}

TEST_F(FontDescriptorTest, ColoursFromListsAndPackedValues)
{
    // List entries are fractions of 255 with the remainder cut off, so 0.5 gives 127.5 and is
    // stored as 127.
    auto data =
        LoadDescriptor("CreateLayer M; LayerSetColorMult M (1, 0.5, 0, 1); LayerSetColorAdd M 0x00FF00;");
    ASSERT_TRUE(data->mInitialized) << mOutput;
    ExpectColor(data->FindLayer("M")->mColorMult, 255, 127, 0, 255);
    // A packed value whose top byte is zero counts as opaque, so 0x00FF00 gets alpha 255. In
    // 0x80102030 below the top byte is not zero and becomes the alpha, 0x80.
    ExpectColor(data->FindLayer("M")->mColorAdd, 0, 255, 0, 255);
    auto half = LoadDescriptor("CreateLayer M; LayerSetColorAdd M 0x80102030;");
    ExpectColor(half->FindLayer("M")->mColorAdd, 0x10, 0x20, 0x30, 0x80);
}

TEST_F(FontDescriptorTest, DefinesAndHorizontalSpans)
{
    // A span list turns widths into rectangles laid side by side: starting at x = 0, the widths
    // 10, 12 and 8 give x = 0, 10 and 22, all with y = 5 and height 20. An empty width list gives
    // an empty list.
    auto data = LoadDescriptor("CreateHorzSpanRectList R (0, 5, 0, 20) (10, 12, 8);\n"
                               "Define Chars ('a', 'b', 'c');\n"
                               "Define Alias Chars;\n"
                               "Define Empty ();\n"
                               "CreateHorzSpanRectList None (0, 0, 0, 1) ();\n");
    ASSERT_TRUE(data->mInitialized) << mOutput;
    ImageFont font(Veze::Test::kNoApp, std::string("x.none"));
    FontData* owned = font.mFontData;
    // GetDefine belongs to ImageFont, so the font borrows the loaded data for the checks. The
    // unique_ptr still owns that data, so the font must get its own back at the end. The checks in
    // between are EXPECT because a failed ASSERT would return before that happens.
    font.mFontData = data.get();
    EXPECT_EQ(font.GetDefine(L"r"), L"((0, 5, 10, 20), (10, 5, 12, 20), (22, 5, 8, 20))");
    EXPECT_EQ(font.GetDefine(L"ALIAS"), L"(a, b, c)");
    // A define holding an empty list reads as "()", which keeps it distinct from an unknown name,
    // which gives an empty string.
    EXPECT_EQ(font.GetDefine(L"None"), L"()");
    EXPECT_EQ(font.GetDefine(L"Unknown"), L"");
    font.mFontData = owned;
}

TEST_F(FontDescriptorTest, LayerImagesResolveAgainstTheDescriptorFolder)
{
    auto data = LoadDescriptor("CreateLayer A; LayerSetImage A 'sub/glyphs.png';"
                               "CreateLayer B; LayerSetImage B 'OVERLOAD24-gradient';");
    ASSERT_TRUE(data->mInitialized) << mOutput;
    EXPECT_EQ(mImages.mRequests,
              (std::vector<std::string>{mDir.File("sub/glyphs.png"), mDir.File("OVERLOAD24-gradient")}));
    // The entries match the requests in order: the ordinary image is asked for in format 2, the
    // specially named one in format 1.
    EXPECT_EQ(mImages.mFormats, (std::vector<int>{2, 1}));
    EXPECT_EQ(data->FindLayer("A")->GetImage(), &mImages.mImage);

    // From here on the image hook returns an empty reference, as for an image that cannot be
    // found.
    mImages.mAvailable = false;
    auto failed = LoadDescriptor("CreateLayer A; LayerSetImage A 'none.png';");
    EXPECT_FALSE(failed->mInitialized);
    EXPECT_NE(mOutput.find("Failed to Load Image"), std::string::npos);
    // The full path is stored in the layer even when the image fails to load.
    EXPECT_EQ(failed->FindLayer("A")->mImagePath, mDir.File("none.png"));
    // An image map needs the layer's image first, since its rectangles are checked against the
    // image size.
    auto unset = LoadDescriptor("CreateLayer A; LayerSetImageMap A ('A') ((0, 0, 1, 1));");
    EXPECT_NE(mOutput.find("Layer image not set"), std::string::npos);
}

TEST_F(FontDescriptorTest, ALayerFromItsCommands)
{
    auto data = LoadDescriptor("SetDefaultPointSize 14;\n"
                               "SetCharMap ('a', 'b') ('A', 'B');\n"
                               "CreateLayer Main;\n"
                               "LayerSetImage Main 'glyphs.png';\n"
                               "CreateHorzSpanRectList Rects (0, 0, 0, 20) (10, 12);\n"
                               "LayerSetImageMap Main ('B', 'A') Rects;\n"
                               "LayerSetCharWidths Main ('A', 'B', ' ') (11, 13, 5);\n"
                               "LayerSetCharOffsets Main ('B', 'A') ((1, -2), (0, 3));\n"
                               "LayerSetCharOrders Main ('A') (4);\n"
                               "LayerSetKerningPairs Main ('AB', 'BA') (-1, 70000);\n"
                               "LayerRequireTags Main ('bold');\n"
                               "LayerExcludeTags Main ('Small', 'tiny');\n"
                               "LayerPointRange Main 10 20;\n"
                               "LayerSetPointSize Main 14;\n"
                               "LayerSetSpacing Main 2;\n"
                               "LayerSetOffset Main (3, 4);\n"
                               "LayerSetBaseOrder Main -5;\n"
                               "LayerSetDrawMode Main 1;\n"
                               "LayerSetExInfo Main ('k', 'k') ('first', 'second');\n"
                               "Define Off 0;\n"
                               "LayerSetAlphaCorrection Main Off;\n"
                               "CreateLayerFrom Shadow Main;\n");
    ASSERT_TRUE(data->mInitialized) << mOutput;
    EXPECT_EQ(data->mDefaultPointSize, 14);
    ASSERT_EQ(data->mCharMap.size(), 2u);
    EXPECT_EQ(data->mCharMap[0].mFrom, 'a');
    EXPECT_EQ(data->mCharMap[0].mTo, 'A');

    const FontLayer& main = *data->FindLayer("MAIN");
    // The table is ordered by character code, not by the order of the lists, and includes the
    // space.
    EXPECT_EQ(Codes(main), (std::vector<int>{' ', 'A', 'B'}));
    const CharData& a = *main.GetCharData(L'A');
    const CharData& b = *main.GetCharData(L'B');
    // Rectangles pair with characters by list position: B comes first and gets x = 0 with width
    // 10, A gets x = 10 with width 12.
    EXPECT_EQ(b.mImageRect.mX, 0);
    EXPECT_EQ(a.mImageRect.mX, 10);
    EXPECT_EQ(a.mImageRect.mWidth, 12);
    EXPECT_EQ(a.mWidth, 11);
    EXPECT_EQ(b.mWidth, 13);
    EXPECT_EQ(main.GetCharData(L' ')->mWidth, 5);
    EXPECT_EQ(b.mOffset.mY, -2);
    EXPECT_EQ(a.mOffset.mX, 0);
    EXPECT_EQ(a.mOrder, 4);
    // The tallest character is the first of the image map; its offset is its y offset.
    EXPECT_EQ(main.mMaxCharHeight, 20);
    // Both characters are 20 high and the first one listed, B, is kept; its y offset is -2,
    // whereas A's is 3.
    EXPECT_EQ(main.mMaxCharIndex, 0);
    EXPECT_EQ(main.mMaxCharOffsetY, -2);
    EXPECT_EQ(main.mDefaultHeight, 20);
    // The lookup takes the second character of the pair first, so the pair 'AB' is found with (B,
    // A).
    ASSERT_NE(main.LookupKerningInfo(L'B', L'A'), nullptr);
    EXPECT_EQ(main.LookupKerningInfo(L'B', L'A')->mOffset, -1);
    // Offsets are held in 16 bits, so 70000 wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(main.LookupKerningInfo(L'A', L'B')->mOffset, int16_t(70000));
    EXPECT_EQ(main.mRequiredTags, (std::vector<std::string>{"BOLD"}));
    EXPECT_EQ(main.mExcludedTags, (std::vector<std::string>{"SMALL", "TINY"}));
    EXPECT_EQ(main.mMinPointSize, 10);
    EXPECT_EQ(main.mMaxPointSize, 20);
    EXPECT_EQ(main.mPointSize, 14);
    EXPECT_EQ(main.mSpacing, 2);
    EXPECT_EQ(main.mOffset.mX, 3);
    EXPECT_EQ(main.mOffset.mY, 4);
    EXPECT_EQ(main.mBaseOrder, -5);
    EXPECT_EQ(main.mDrawMode, 1);
    // When a key is repeated, the first value stays.
    EXPECT_EQ(main.mExtendedInfo.at(L"k"), L"first");
    // The parameter was the define Off, so this also shows that a name is replaced by its value,
    // 0.
    EXPECT_FALSE(main.mUseAlphaCorrection);

    const FontLayer& shadow = *data->FindLayer("SHADOW");
    // The copy takes over characters and image but not the base order: it has 1 as the second
    // layer, not Main's -5.
    EXPECT_EQ(shadow.mBaseOrder, 1);
    EXPECT_EQ(shadow.mName, "SHADOW");
    EXPECT_EQ(shadow.mMaxCharLayerName, "MAIN");
    EXPECT_EQ(shadow.GetCharData(L'A')->mWidth, 11);
    EXPECT_EQ(shadow.GetImage(), &mImages.mImage);
}

} // namespace
} // namespace Veze
