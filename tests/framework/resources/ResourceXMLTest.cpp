// XML resource descriptions: the section grammar, defaults and ids, redefinitions, and the
// attributes of images, sounds, fonts, atlases and atlas entries.
#include "framework/data/XMLParser.h"
#include "framework/resources/ResourceManager.h"
#include "tests/framework/resources/TestResourceHost.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

using Test::TestResourceHost;

// Feeds XML text through a real parser into the manager's section reader and inspects the tables
// it fills. The parser is a member because the manager keeps a plain pointer to it, and one
// manager serves a whole test, so records and defaults carry over from one Read to the next.
class ResourceXMLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager looks for files through the host, so a path resolves when its file is listed
        // here. Names given without an extension are completed from this list, such as
        // "sounds/pop" to "sounds/pop.caf".
        for (const char* file : {"images/ball.png", "images/game/feverglowstar.png", "images/atlas.png",
                                 "sounds/pop.caf", "fonts/big.txt", "fonts/big.png"})
            mHost.AddFile(file);
    }
    // Reads one section holding the body; the section's start tag is consumed first.
    bool Read(const std::wstring& body)
    {
        // Replacing the parser destroys the previous one, so the manager has to be given the new
        // pointer before it parses again.
        mParser = std::make_unique<XMLParser>();
        mParser->SetStringSource(L"<resources>" + body + L"</resources>");
        XMLElement root;
        EXPECT_TRUE(mParser->NextElement(&root));
        mManager.mXMLParser = mParser.get();
        mManager.mCurResGroup = "Game";
        // The list pointer refers to an element of mResGroupMap. It is taken anew on each call
        // because a test may have cleared that map in between.
        mManager.mCurResGroupList = &mManager.mResGroupMap["Game"];
        return mManager.ParseResources();
    }
    // Gives null both for a missing id and for a record of another type. It searches with find, so
    // a failed search adds nothing to the table.
    template <typename Record> Record* Find(ResourceManager::ResMap& table, const std::string& id)
    {
        auto found = table.find(id);
        return found != table.end() ? dynamic_cast<Record*>(found->second.get()) : nullptr;
    }
    ImageRes* Image(const std::string& id) { return Find<ImageRes>(mManager.mImageMap, id); }

    TestResourceHost mHost;
    ResourceManager mManager{nullptr, &mHost};
    std::unique_ptr<XMLParser> mParser;
};

// The default path is put before a given path and the prefix before an id. "images" and
// "game/feverglowstar" give "images/game/feverglowstar.png", and without an id attribute the file
// name supplies it, giving "IMAGE_feverglowstar".
TEST_F(ResourceXMLTest, DefaultsGivePathsAndIds)
{
    ASSERT_TRUE(Read(L"<SetDefaults path=\"images\" idprefix=\"IMAGE_/\"/>"
                     L"<image path=\"game/feverglowstar\"/>"
                     L"<image id=\"BALL\" path=\"ball.png\"></image>"
                     L"<SetDefaults path=\"images/\" idprefix=\"\"/>"
                     L"<image path=\"!program\"/>"));
    // A "!" path other than a font reference or system font cannot be resolved.
    EXPECT_EQ(mManager.GetErrorText(), "File not found: !program on Line 1");
    ImageRes* star = Image("IMAGE_feverglowstar");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->mPath, "images/game/feverglowstar.png");
    EXPECT_EQ(star->mResGroup, "Game");
    // The attributes are kept as written, before the default path and the extension are added.
    EXPECT_EQ(star->mXMLAttributes.at(L"path"), L"game/feverglowstar");
    ASSERT_NE(Image("IMAGE_BALL"), nullptr);
    EXPECT_EQ(Image("IMAGE_BALL")->mPath, "images/ball.png");
    ImageRes* program = Image("!program");
    ASSERT_NE(program, nullptr);
    // "!program" marks the image as made by the program, and the record is kept although the error
    // above was recorded.
    EXPECT_TRUE(program->mFromProgram);
    std::vector<std::string> group;
    for (const BaseRes* record : mManager.mResGroupMap["game"])
        group.push_back(record->mId);
    EXPECT_EQ(group, (std::vector<std::string>{"IMAGE_feverglowstar", "IMAGE_BALL", "!program"}));
    // The tokenizer takes a tag whose last value ends with "/" as empty and strips that "/".
    EXPECT_EQ(mManager.mDefaultPath, "images/");
    // The id prefix lasts from section to section; the path does not.
    EXPECT_TRUE(Read(L""));
    // The path is cleared when the next section starts, not when one ends, which is why it could
    // still be read above.
    EXPECT_EQ(mManager.mDefaultPath, "");
}

// One trailing slash is taken off either value, and the path then gets one back. So "images" and
// "images/" both become "images/", an empty path becomes "/", and the prefix "A//" becomes "A/".
// The space after some values keeps the tokenizer from stripping their slash first.
TEST_F(ResourceXMLTest, SetDefaultsTrimsOneSlash)
{
    struct Case
    {
        std::wstring attributes;
        std::string path;
        std::string prefix;
    } cases[] = {
        {L"path=\"images\"", "images/", ""},
        {L"path=\"images/\" ", "images/", ""},
        {L"path=\"\"", "/", ""},
        {L"idprefix=\"A//\" ", "", "A/"},
    };
    for (const Case& c : cases)
    {
        // An attribute that is left out does not touch its default, so both are emptied to keep
        // the values of the previous case out.
        mManager.mDefaultPath.clear();
        mManager.mDefaultIdPrefix.clear();
        XMLParser parser;
        parser.SetStringSource(L"<SetDefaults " + c.attributes + L"/>");
        XMLElement element;
        ASSERT_TRUE(parser.NextElement(&element));
        EXPECT_TRUE(mManager.ParseSetDefaults(element, true));
        EXPECT_EQ(mManager.mDefaultPath, c.path);
        EXPECT_EQ(mManager.mDefaultIdPrefix, c.prefix);
    }
}

TEST_F(ResourceXMLTest, GrammarErrors)
{
    struct Case
    {
        std::wstring body;
        std::string error;
    } cases[] = {
        {L"<picture path=\"a\"/>", "Invalid Section 'picture' on Line 1"},
        {L"stray words", "Element Not Expected 'stray words' on Line 1"},
        {L"<image path=\"images/ball.png\"><x/></image>", "Unexpected element found. on Line 1"},
        {L"<atlas path=\"images/atlas.png\"/>", "Atlas should contain AtlasEntry elements. on Line 1"},
        {L"<atlas path=\"images/atlas.png\">words</atlas>",
         "Atlas group should only contain AtlasEntry and SetDefaults elements. on Line 1"},
        {L"<atlas path=\"images/atlas.png\"><image path=\"x\"/></atlas>",
         "Atlas group should only contain AtlasEntry and SetDefaults elements. on Line 1"},
        {L"<image/>", "No path specified. on Line 1"},
        {L"<sound path=\"\"/>", "No path specified. on Line 1"},
        {L"<image path=\"images/ball.png\"/><image path=\"images/ball.png\"/>",
         "Resource already defined. on Line 1"},
        {L"<image path=\"images/ball.png\" anim=\"spin\"/>", "Invalid animation type. on Line 1"},
        {L"<image path=\"images/ball.png\" rows=\"0\"/>", "Image rows and cols must be at least 1. on Line 1"},
        {L"<image path=\"images/ball.png\" cols=\"-2\"/>", "Image rows and cols must be at least 1. on Line 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToString(c.body));
        TestResourceHost host;
        for (const char* file : {"images/ball.png", "images/atlas.png"})
            host.AddFile(file);
        // A new manager per case, because the first recorded error would otherwise hide the later
        // ones.
        ResourceManager manager(nullptr, &host);
        XMLParser parser;
        parser.SetStringSource(L"<resources>" + c.body + L"</resources>");
        XMLElement root;
        ASSERT_TRUE(parser.NextElement(&root));
        manager.mXMLParser = &parser;
        EXPECT_FALSE(manager.ParseResources());
        EXPECT_EQ(manager.GetErrorText(), c.error);
    }
}

// The image X and the sound X do not clash, and neither do the images X and x, which leaves two
// images and one sound.
TEST_F(ResourceXMLTest, KindsHaveTablesOfTheirOwnAndIdsKeepTheirCase)
{
    ASSERT_TRUE(Read(L"<image id=\"X\" path=\"images/ball.png\"/><sound id=\"X\" path=\"sounds/pop.caf\"/>"
                     L"<image id=\"x\" path=\"images/ball.png\"/>"));
    EXPECT_EQ(mManager.mImageMap.size(), 2u);
    EXPECT_EQ(mManager.mSoundMap.size(), 1u);
}

// An unresolved path is the mild kind of failure: the section still answers true and the next
// image is read. A caller who looks at the return value alone would miss the recorded error.
TEST_F(ResourceXMLTest, UnresolvedPathsAreRecordedButReadingGoesOn)
{
    EXPECT_TRUE(Read(L"<image path=\"!made\"/><image path=\"images/ball.png\"/>"));
    EXPECT_EQ(mManager.GetErrorText(), "File not found: !made on Line 1");
    EXPECT_EQ(mManager.mImageMap.size(), 2u);
    EXPECT_FALSE(Image("!made")->mFromProgram);
}

TEST_F(ResourceXMLTest, ARedefinitionCanUpdateTheEarlierRecord)
{
    // With redefinition allowed, the second element updates the existing record instead of failing
    // with "Resource already defined."
    mManager.mAllowRedefinition = true;
    ASSERT_TRUE(Read(L"<image id=\"BALL\" path=\"images/atlas.png\" rows=\"2\"/>"
                     L"<image id=\"BALL\" path=\"images/ball.png\"/>"));
    EXPECT_FALSE(mManager.HadError());
    EXPECT_EQ(mManager.mImageMap.size(), 1u);
    EXPECT_EQ(Image("BALL")->mPath, "images/ball.png");
    // Attributes are not merged: rows="2" from the first definition falls back to the default of 1
    // when the second leaves it out.
    EXPECT_EQ(Image("BALL")->mRows, 1);
    // The record keeps its single place in the group and is not listed again.
    EXPECT_EQ(mManager.mResGroupMap["Game"].size(), 1u);
}

// Four oddities are held fast here: switches such as nopal count by being present, whatever their
// value; unknown formats and unreadable colours are ignored without an error; frame delays need an
// animation; and animation names ignore case.
TEST_F(ResourceXMLTest, ImageAttributes)
{
    ASSERT_TRUE(Read(L"<SetDefaults path=\"images\"/>"
                     L"<image id=\"PLAIN\" path=\"ball.png\"/>"
                     L"<image id=\"FULL\" path=\"ball.png\" nopal=\"false\" noalpha=\"false\" ddsurface=\"\" "
                     L"nobits3d=\"1\" format=\"A8R8G8B8\" properties=\"MinSubdivide\" alphaimage=\"a.png\" "
                     L"alphagrid=\"!g.png\" alphacolor=\"ff00ff\" variant=\"small\" rows=\"4\" cols=\"2\" "
                     L"anim=\"Loop\" framedelay=\"3\"/>"
                     L"<image id=\"ODD\" path=\"ball.png\" format=\"rgb\" alphacolor=\"zz\" nobits2d=\"1\" "
                     L"framedelay=\"9\" anim=\"none\"/>"
                     L"<image id=\"PINGPONG\" path=\"ball.png\" cols=\"4\" anim=\"pingpong\"/>"
                     L"<image id=\"DELAYS\" path=\"ball.png\" cols=\"3\" anim=\"once\" framedelay=\"3\" "
                     L"perframedelay=\"5,,7\"/>"));
    const ImageRes* plain = Image("PLAIN");
    EXPECT_TRUE(plain->mAllowPalette && plain->mUseAlpha);
    EXPECT_FALSE(plain->mA4R4G4B4 || plain->mA8R8G8B8 || plain->mR5G6B5 || plain->mA1R5G5B5);
    EXPECT_FALSE(plain->mNoBits || plain->mDDSurface || plain->mMinSubdivide);
    EXPECT_EQ(plain->mAlphaColor, 0x00FFFFFFu);
    EXPECT_EQ(plain->mRows, 1);
    EXPECT_EQ(plain->mCols, 1);
    EXPECT_EQ(plain->mAnimInfo.mAnimType, 0);

    const ImageRes* full = Image("FULL");
    // nopal="false" and noalpha="false" still switch palette and alpha off, since the attribute's
    // presence decides.
    EXPECT_FALSE(full->mAllowPalette || full->mUseAlpha);
    EXPECT_TRUE(full->mDDSurface && full->mNoBits && full->mA8R8G8B8 && full->mMinSubdivide);
    EXPECT_EQ(full->mAlphaImage, "images/a.png");
    // A leading "!" has no special meaning in the alpha attributes; the default path is put before
    // it as usual.
    EXPECT_EQ(full->mAlphaGridImage, "images/!g.png");
    EXPECT_EQ(full->mAlphaColor, 0x00FF00FFu);
    EXPECT_EQ(full->mVariant, "small");
    EXPECT_EQ(full->mAnimInfo.mAnimType, AnimInfo::AnimType_Loop);
    // Four rows by two columns give 4 cels here, not the product 8.
    EXPECT_EQ(full->mAnimInfo.mNumCels, 4);
    EXPECT_EQ(full->mAnimInfo.mFrameDelay, 3);

    const ImageRes* odd = Image("ODD");
    EXPECT_FALSE(odd->mA4R4G4B4 || odd->mA8R8G8B8 || odd->mR5G6B5 || odd->mA1R5G5B5);
    EXPECT_EQ(odd->mAlphaColor, 0x00FFFFFFu);
    EXPECT_FALSE(odd->mNoBits);
    // With anim="none" the framedelay="9" is not taken over and the delay stays at 1.
    EXPECT_EQ(odd->mAnimInfo.mFrameDelay, 1);

    // Four columns run forward through 0 to 3 and back through 2 and 1. The end frames are not
    // repeated, so one round has 6 cels and leads straight into frame 0 again.
    EXPECT_EQ(Image("PINGPONG")->mAnimInfo.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(Image("PINGPONG")->mAnimInfo.mNumCels, 6);
    // The empty piece in "5,,7" reads as 0, and a delay of 0 is replaced by the general frame
    // delay 3. The total is then 5 + 3 + 7 = 15.
    EXPECT_EQ(Image("DELAYS")->mAnimInfo.mPerFrameDelay, (std::vector<int>{5, 3, 7}));
    EXPECT_EQ(Image("DELAYS")->mAnimInfo.mTotalAnimTime, 15);
}

// Commas decide the number of values: an empty piece counts as 0, so the empty text gives one
// value and "1,2," gives three. Leading spaces and text after the digits are skipped.
TEST_F(ResourceXMLTest, IntegerListsKeepEveryPiece)
{
    struct Case
    {
        std::wstring text;
        std::vector<int> values;
    } cases[] = {{L"", {0}}, {L"5,,7", {5, 0, 7}}, {L"1,2,", {1, 2, 0}}, {L" -3, 4x", {-3, 4}}};
    for (const Case& c : cases)
    {
        // The 99 shows that earlier contents are replaced, not appended to.
        std::vector<int> values{99};
        ReadIntVector(c.text, values);
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(ResourceXMLTest, SoundAndFontAttributes)
{
    ASSERT_TRUE(Read(L"<sound id=\"PLAIN\" path=\"sounds/pop\"/>"
                     L"<sound id=\"SET\" path=\"sounds/pop.caf\" volume=\"0\" pan=\"-20\"/>"
                     L"<sound id=\"BAD\" path=\"sounds/pop.caf\" volume=\"loud\" pan=\"left\"/>"
                     L"<SetDefaults path=\"fonts\"/>"
                     L"<font id=\"BIG\" path=\"big\" image=\"fonts/big.png\" tags=\"a b\" bold=\"1\"/>"
                     L"<font id=\"SYS\" path=\"!sys:Serif\" size=\"12\" bold=\"false\" underline=\"\"/>"));
    const SoundRes* plain = Find<SoundRes>(mManager.mSoundMap, "PLAIN");
    EXPECT_EQ(plain->mPath, "sounds/pop.caf");
    EXPECT_EQ(plain->mSoundId, -1);
    EXPECT_EQ(plain->mVolume, -1.0);
    EXPECT_EQ(plain->mPan, 0);
    // A volume of 0 is a real setting and must stay distinct from -1.0, which remains when the
    // volume is missing or unreadable.
    EXPECT_EQ(Find<SoundRes>(mManager.mSoundMap, "SET")->mVolume, 0.0);
    EXPECT_EQ(Find<SoundRes>(mManager.mSoundMap, "SET")->mPan, -20);
    EXPECT_EQ(Find<SoundRes>(mManager.mSoundMap, "BAD")->mVolume, -1.0);
    EXPECT_EQ(Find<SoundRes>(mManager.mSoundMap, "BAD")->mPan, 0);

    const FontRes* big = Find<FontRes>(mManager.mFontMap, "BIG");
    EXPECT_EQ(big->mPath, "fonts/big.txt");
    // The image attribute is used as given. With the default path in front it would be
    // "fonts/fonts/big.png".
    EXPECT_EQ(big->mImagePath, "fonts/big.png");
    EXPECT_EQ(big->mTags, "a b");
    // The style attributes are read for system fonts alone, so bold="1" has no effect on a font
    // that comes from a file.
    EXPECT_FALSE(big->mSysFont || big->mBold);
    const FontRes* sys = Find<FontRes>(mManager.mFontMap, "SYS");
    // As with the image switches, bold="false" and an empty underline both turn the style on.
    EXPECT_TRUE(sys->mSysFont && sys->mBold && sys->mUnderline);
    EXPECT_FALSE(sys->mItalic || sys->mShadow);
    // The "!sys:" marker is removed and the font's name remains as the path. No file is looked up,
    // so no error is recorded.
    EXPECT_EQ(sys->mPath, "Serif");
    EXPECT_EQ(sys->mSize, 12);
    EXPECT_FALSE(mManager.HadError());

    // A size of zero, one that is not a number and a missing one are refused alike.
    for (const wchar_t* size : {L" size=\"0\"", L" size=\"big\"", L""})
    {
        mManager.StartLoadResources("Game");
        EXPECT_FALSE(Read(std::wstring(L"<font id=\"S") + size + L"\" path=\"!sys:Serif\"" + size + L"/>"));
        EXPECT_EQ(mManager.GetErrorText(), "SysFont needs point size on Line 1");
    }
}

// A SetDefaults inside an atlas changes the id prefix for the entries after it, so A becomes
// IMAGE_A while B and C become SUB_B and SUB_C. Its path is ignored, and the change ends with the
// atlas.
TEST_F(ResourceXMLTest, AtlasesAndTheirEntries)
{
    ASSERT_TRUE(
        Read(L"<SetDefaults idprefix=\"IMAGE_\"/>"
             L"<atlas id=\"ATLAS\" path=\"images/atlas.png\" rows=\"1\">"
             L"<!-- entries -->"
             L"<atlas-entry id=\"A\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
             L"<SetDefaults idprefix=\"SUB_\" path=\"ignored\"/>"
             L"<atlas-entry id=\"B\" x=\"5\" y=\"6\" width=\"7\" height=\"8\" rows=\"2\" cols=\"3\" "
             L"anim=\"PINGPONG\" framedelay=\"4\" begindelay=\"5\" enddelay=\"6\" perframedelay=\"1,2\" "
             L"framemap=\"2,1\"></atlas-entry>"
             L"<atlas-entry id=\"C\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" framedelay=\"9\"/>"
             L"</atlas>"
             L"<image path=\"images/ball.png\"/>"));
    AtlasRes* atlas = Find<AtlasRes>(mManager.mAtlasMap, "IMAGE_ATLAS");
    ASSERT_NE(atlas, nullptr);
    // No atlas is current once its end tag has been read, so a later entry cannot be attached to
    // it by accident.
    EXPECT_EQ(mManager.mCurrentAtlas, nullptr);
    EXPECT_EQ(mManager.mDefaultPath, "");
    const AtlasImageRes* a = Find<AtlasImageRes>(mManager.mAtlasImageMap, "IMAGE_A");
    const AtlasImageRes* b = Find<AtlasImageRes>(mManager.mAtlasImageMap, "SUB_B");
    const AtlasImageRes* c = Find<AtlasImageRes>(mManager.mAtlasImageMap, "SUB_C");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(atlas->mEntries,
              (std::list<AtlasImageRes*>{const_cast<AtlasImageRes*>(a), const_cast<AtlasImageRes*>(b),
                                         const_cast<AtlasImageRes*>(c)}));
    EXPECT_EQ(a->mAtlas, atlas);
    EXPECT_EQ(std::vector<int>({a->mX, a->mY, a->mWidth, a->mHeight, a->mRows, a->mCols, a->mAnimType}),
              std::vector<int>({1, 2, 3, 4, 1, 1, 0}));
    EXPECT_EQ(
        std::vector<int>({b->mRows, b->mCols, b->mAnimType, b->mFrameDelay, b->mBeginDelay, b->mEndDelay}),
        std::vector<int>({2, 3, 2, 4, 5, 6}));
    EXPECT_EQ(b->mPerFrameDelay, (std::vector<int>{1, 2}));
    // The given frame map is stored as written, even though the animation is a ping-pong.
    EXPECT_EQ(b->mFrameMap, (std::vector<int>{2, 1}));
    // Without an animation the framedelay="9" is ignored, as it is for images.
    EXPECT_EQ(c->mFrameDelay, 1);
    // After the atlas the section's prefix holds again.
    EXPECT_NE(Image("IMAGE_ball"), nullptr);
}

// The position and size attributes are required and checked in the order x, y, width, height, so
// each of the first four cases gets one step further. Two entries without an id end up with the
// same one and clash.
TEST_F(ResourceXMLTest, AtlasEntryErrors)
{
    struct Case
    {
        std::wstring entries;
        std::string error;
    } cases[] = {
        {L"<atlas-entry id=\"A\"/>", "AtlasEntry needs a 'x' attribute. on Line 1"},
        {L"<atlas-entry id=\"A\" x=\"1\"/>", "AtlasEntry needs a 'y' attribute. on Line 1"},
        {L"<atlas-entry id=\"A\" x=\"1\" y=\"2\"/>", "AtlasEntry needs a 'width' attribute. on Line 1"},
        {L"<atlas-entry id=\"A\" x=\"1\" y=\"2\" width=\"3\"/>",
         "AtlasEntry needs a 'height' attribute. on Line 1"},
        {L"<atlas-entry x=\"1\" y=\"2\" width=\"3\" height=\"4\"/><atlas-entry x=\"1\" y=\"2\" width=\"3\" "
         L"height=\"4\"/>",
         "Resource already defined. on Line 1"},
        {L"<atlas-entry id=\"A\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/><atlas path=\"x.png\">",
         "Atlas end element not found. on Line 1"},
        {L"<atlas-entry id=\"A\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" anim=\"jump\"/>",
         "Invalid animation type. on Line 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToString(c.entries));
        // Starting a load clears the recorded error; otherwise the first case's text would be kept
        // for the cases after it.
        mManager.StartLoadResources("Game");
        // The cases reuse the ids ATLAS and A, so leftover records would fail as redefinitions.
        // The group lists point to these records without owning them and are therefore cleared
        // along with the tables.
        mManager.mAtlasImageMap.clear();
        mManager.mAtlasMap.clear();
        mManager.mResGroupMap.clear();
        EXPECT_FALSE(Read(L"<atlas id=\"ATLAS\" path=\"images/atlas.png\">" + c.entries + L"</atlas>"));
        EXPECT_EQ(mManager.GetErrorText(), c.error);
    }
    // A failed entry stays entered, in no atlas.
    EXPECT_EQ(Find<AtlasImageRes>(mManager.mAtlasImageMap, "A")->mAtlas, nullptr);
}

// The entry has its four required attributes, so what fails is the lack of a current atlas. The
// caller learns of it from the return value alone.
TEST_F(ResourceXMLTest, AnEntryOutsideAnAtlasFailsWithoutAMessage)
{
    XMLParser parser;
    parser.SetStringSource(L"<atlas-entry x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>");
    XMLElement element;
    ASSERT_TRUE(parser.NextElement(&element));
    EXPECT_FALSE(mManager.ParseAtlasImageResource(element));
    EXPECT_FALSE(mManager.HadError());
}

// The closing tag is missing, so the parser reaches the end of its input without a syntax error.
// False from ParseResources is then the only sign, as neither the manager nor the parser reports a
// failure.
TEST_F(ResourceXMLTest, InputThatEndsInsideASectionAnswersFalseWithoutAnError)
{
    mParser = std::make_unique<XMLParser>();
    mParser->SetStringSource(L"<resources><image path=\"images/ball.png\"/>");
    XMLElement root;
    ASSERT_TRUE(mParser->NextElement(&root));
    mManager.mXMLParser = mParser.get();
    EXPECT_FALSE(mManager.ParseResources());
    EXPECT_FALSE(mManager.HadError());
    EXPECT_FALSE(mParser->HasFailed());
}

} // namespace
} // namespace Veze
