// Group loading and the lookups: load order, the first error, progress counts, font tags and
// references, release by group, atlas entries and replaced images.
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/ImageLib.h"
#include "framework/resources/ResourceManager.h"
#include "tests/framework/resources/TestResourceHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace Veze
{
namespace
{

using Test::TestResourceHost;

// A bundle, a host and a manager, with helpers that enter records.
class LoadingFixture
{
public:
    // Enters a fresh record in one of the manager's tables, which takes ownership. The returned
    // pointer stays usable because the table holds the record by smart pointer, so a test can go
    // on setting fields such as mRows or mTags before it starts the load.
    template <typename Record>
    Record* Add(ResourceManager::ResMap& table, const std::string& id, const std::string& group,
                const std::string& path)
    {
        auto record = std::make_unique<Record>();
        record->mId = id;
        record->mResGroup = group;
        record->mPath = path;
        // Read before the move below: afterwards the local smart pointer is empty and get() would
        // give null.
        Record* raw = record.get();
        EXPECT_TRUE(mManager.InsertToMap(table, std::move(record)));
        return raw;
    }
    ImageRes* AddImage(const std::string& id, const std::string& group, const std::string& path)
    {
        ImageRes* record = Add<ImageRes>(mManager.mImageMap, id, group, path);
        // One cell, a plain picture; a test that wants a grid or an animation strip overwrites
        // these after the call.
        record->mRows = record->mCols = 1;
        return record;
    }
    SoundRes* AddSound(const std::string& id, const std::string& group, const std::string& path)
    {
        // Not made through Add, which builds records without constructor arguments: this one is
        // tied to the host's sound manager, where the tests later look for its slot, volume, pan
        // and release.
        auto record = std::make_unique<SoundRes>(&mHost.mSounds);
        record->mId = id;
        record->mResGroup = group;
        record->mPath = path;
        SoundRes* raw = record.get();
        EXPECT_TRUE(mManager.InsertToMap(mManager.mSoundMap, std::move(record)));
        return raw;
    }
    FontRes* AddFont(const std::string& id, const std::string& group, const std::string& path)
    {
        return Add<FontRes>(mManager.mFontMap, id, group, path);
    }
    AtlasRes* AddAtlas(const std::string& id, const std::string& group, const std::string& path)
    {
        AtlasRes* record = Add<AtlasRes>(mManager.mAtlasMap, id, group, path);
        record->mRows = record->mCols = 1;
        return record;
    }
    AtlasImageRes* AddEntry(const std::string& id, const std::string& group, AtlasRes* atlas)
    {
        // Entries have no file of their own, hence the empty path: their pixels are a rectangle of
        // the atlas picture, here x 1, y 2, 3 wide and 4 high. The atlas test below expects
        // exactly these four numbers back.
        AtlasImageRes* record = Add<AtlasImageRes>(mManager.mAtlasImageMap, id, group, "");
        record->mX = 1;
        record->mY = 2;
        record->mWidth = 3;
        record->mHeight = 4;
        record->mRows = record->mCols = 1;
        record->mAtlas = atlas;
        // The atlas gets a plain pointer to the entry, which its own table owns. With a null atlas
        // the entry belongs to no picture, the orphan case of the atlas test.
        if (atlas != nullptr)
            atlas->mEntries.push_back(record);
        return record;
    }
    // What the lookup throws, or "" when it answers.
    std::string Thrown(const std::function<void()>& lookup)
    {
        try
        {
            lookup();
        }
        catch (const ResourceManagerException& e)
        {
            // A failing lookup must leave the text it throws in the manager too. A caller that
            // wants the next failure's own text therefore has to clear the error first, which
            // StartLoadResources does.
            EXPECT_EQ(e.mMessage, mManager.GetErrorText());
            return e.mMessage;
        }
        return "";
    }

    // Declared before the manager, so it is built first and destroyed last: the manager and the
    // sound records keep pointers into the host.
    TestResourceHost mHost;
    ResourceManager mManager{nullptr, &mHost};
};

// The helpers live in a base without googletest's Test, so that a test can also make a
// LoadingFixture as a local variable and give each of its cases an empty manager.
class ResourceLoadingTest : public ::testing::Test, public LoadingFixture
{
};

TEST_F(ResourceLoadingTest, AGroupLoadsInListOrderOneResourcePerStep)
{
    mHost.AddTexture("images/a.tex");
    mHost.AddTexture("images/atlas.tex", 8, 8);
    mHost.AddFile("sounds/s.caf");
    mHost.AddFile("fonts/f.txt", "CreateLayer Main;");
    ImageRes* image = AddImage("IMAGE_A", "Game", "images/a.tex");
    image->mA1R5G5B5 = image->mA8R8G8B8 = true;
    image->mRows = 2;
    image->mCols = 3;
    image->mAnimInfo.mAnimType = AnimInfo::AnimType_Loop;
    image->mAnimInfo.mNumCels = 3;
    SoundRes* sound = AddSound("SOUND_S", "Game", "sounds/s.caf");
    FontRes* font = AddFont("FONT_F", "Game", "fonts/f.txt");
    AtlasRes* atlas = AddAtlas("ATLAS", "Game", "images/atlas.tex");
    AddEntry("IMAGE_E", "Game", atlas);
    AddImage("IMAGE_PROGRAM", "Game", "!program")->mFromProgram = true;
    AddImage("IMAGE_OTHER", "Other", "images/a.tex");

    // With no group started there is nothing to step through, and the answer is false rather than
    // an error.
    EXPECT_FALSE(mManager.LoadNextResource());
    // Six records are in Game, but the program image is left out, which gives 5 here and 1 image
    // below. The empty name counts across the groups and takes the program image in as well: 6 + 1
    // from Other = 7.
    EXPECT_EQ(mManager.GetNumResources("Game"), 5);
    EXPECT_EQ(mManager.GetNumImages("Game"), 1);
    EXPECT_EQ(mManager.GetNumAtlasEntry("Game"), 1);
    EXPECT_EQ(mManager.GetNumResources(""), 7);
    // The counts compare group names by exact case, unlike loading and IsGroupLoaded, which take
    // GAME for Game below.
    EXPECT_EQ(mManager.GetNumResources("game"), 0);

    // The picture files that the steps will read, for reading them ahead: images and atlases with
    // their formats, no program images, sounds, fonts or other groups.
    const std::string dir = mHost.GetResourceDir();
    EXPECT_EQ(mManager.GetUnloadedImageFiles("GAME"),
              (std::vector<PictureFile>{{dir + "images/a.tex", PixelFormat_RGBA8888, 0},
                                        {dir + "images/atlas.tex", PixelFormat_Default, 0}}));
    mManager.StartLoadResources("GAME");
    int steps = 0;
    while (mManager.LoadNextResource())
        ++steps;
    // Image, sound, font and atlas make a step each. The atlas entry is among the 5 counted
    // resources but makes no step, and neither does the program image, so a progress display
    // cannot expect as many steps as GetNumResources says.
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(mManager.HadError());
    // Stepping through a group does not mark it loaded; whoever drives the steps calls
    // SetGroupAsLoaded at the end. LoadResources does that by itself when it succeeds.
    EXPECT_FALSE(mManager.IsGroupLoaded("Game"));
    mManager.SetGroupAsLoaded("Game");
    EXPECT_TRUE(mManager.IsGroupLoaded("GAME"));

    // The first format flag in the order 4444, 565, 8888, 5551 wins.
    EXPECT_EQ(mHost.mLoadedFormats, (std::vector<PixelFormat>{PixelFormat_RGBA8888, PixelFormat_Default}));
    const SharedImageRef ref = mManager.GetImageThrow("IMAGE_A");
    Image* loaded = ref;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mNumRows, 2);
    EXPECT_EQ(loaded->mNumCols, 3);
    ASSERT_NE(loaded->mAnimInfo, nullptr);
    EXPECT_EQ(loaded->mAnimInfo->mAnimType, AnimInfo::AnimType_Loop);
    // Slot 0 is a valid sound; a sound without a slot has -1, so a check for "loaded" must not
    // test for zero.
    EXPECT_EQ(mManager.GetSoundThrow("SOUND_S"), 0);
    EXPECT_EQ(sound->mSoundId, 0);
    EXPECT_EQ(mHost.mSounds.mLoadedPaths, std::vector<std::string>{mHost.GetResourceDir() + "sounds/s.caf"});
    EXPECT_EQ(mManager.GetFontThrow("FONT_F"), font->mFont.get());
    EXPECT_NE(static_cast<Image*>(mManager.GetAtlasThrow("ATLAS")), nullptr);
    // IMAGE_OTHER names the same file as IMAGE_A, yet it is not available: being loaded belongs to
    // the record, not to the file.
    EXPECT_EQ(Thrown([&] { mManager.GetImageThrow("IMAGE_OTHER"); }),
              "Image resource not found: IMAGE_OTHER");

    // Everything is loaded now: a new pass has nothing to do, yet the counts stay.
    EXPECT_TRUE(mManager.GetUnloadedImageFiles("Game").empty());
    mManager.StartLoadResources("Game");
    EXPECT_FALSE(mManager.LoadNextResource());
    EXPECT_EQ(mManager.GetNumResources("Game"), 5);
}

TEST_F(ResourceLoadingTest, TheFirstFailureEndsTheGroupAndIsKept)
{
    mHost.AddTexture("images/a.tex");
    // Entered first but last in alphabetical order. That its error is the one reported, and that
    // no image load is ever tried, shows that records load in the order they were entered and not
    // in the tables' key order.
    AddImage("IMAGE_NO_PATH", "Game", "");
    AddImage("IMAGE_MISSING", "Game", "images/missing.tex");
    AddImage("IMAGE_A", "Game", "images/a.tex");
    // Keeps whatever LoadResources prints about the failure out of the test output. The
    // step-by-step run further down must print nothing at all.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mManager.LoadResources("Game"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mManager.GetErrorText(), "Image has no path: IMAGE_NO_PATH");
    EXPECT_FALSE(mManager.IsGroupLoaded("Game"));
    // The host's counter goes up for a failed load too, so a failure does not skip that call.
    EXPECT_EQ(mHost.mAllowInputCount, 1);
    EXPECT_FALSE(mManager.LoadNextResource());
    // IMAGE_A has a good file, but the load stopped before it, and the lookup reports the reason
    // for that instead of a plain "not found".
    EXPECT_EQ(Thrown([&] { mManager.GetImageThrow("IMAGE_A"); }), "Image has no path: IMAGE_NO_PATH");

    // Step by step, the failing record is passed and the error stays until the next start.
    mManager.StartLoadResources("Game");
    EXPECT_FALSE(mManager.HadError());
    EXPECT_FALSE(mManager.LoadNextResource());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mManager.LoadNextResource());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(mManager.GetErrorText(), "Image has no path: IMAGE_NO_PATH");
    // Nothing after the failing record was tried.
    EXPECT_EQ(mHost.mImageLoads, 0);
}

TEST_F(ResourceLoadingTest, LoaderMessages)
{
    // Each setup enters one record and adds no file to the bundle, so the load fails at the first
    // thing that record needs.
    struct Case
    {
        const char* name;
        std::function<void(LoadingFixture&)> setUp;
        std::string error;
    } cases[] = {
        {"image not obtained", [](auto& t) { t.AddImage("I", "G", "images/none.tex"); },
         "Failed to load image: images/none.tex"},
        {"sound not loaded", [](auto& t) { t.AddSound("S", "G", "sounds/none.caf"); },
         "Failed to load sound: sounds/none.caf"},
        {"system font", [](auto& t) { t.AddFont("F", "G", "Arial")->mSysFont = true; },
         "SysFont not supported"},
        {"referenced font not loaded", [](auto& t) { t.AddFont("F", "G", "!ref:FONT_BASE"); },
         "Ref font not found: FONT_BASE"},
        {"font data missing", [](auto& t) { t.AddFont("F", "G", "fonts/none.txt"); },
         "Failed to load font: fonts/none.txt"},
        {"font image missing", [](auto& t) { t.AddFont("F", "G", "fonts/f.txt")->mImagePath = "none.png"; },
         "Failed to load image: none.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new fixture per case, so that neither records nor files of an earlier case take part.
        LoadingFixture t;
        c.setUp(t);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(t.mManager.LoadResources("G"));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(t.mManager.GetErrorText(), c.error);
    }
}

TEST_F(ResourceLoadingTest, SoundsKeepTheDefaultsTheyDoNotSetAndRunOutOfSlots)
{
    mHost.AddFile("s.caf");
    SoundRes* quiet = AddSound("SOUND_QUIET", "G", "s.caf");
    // Zero is a volume that was set, not a missing one: the sound manager must be told 0.0 for
    // this sound, and must hear nothing about the volume of the two others.
    quiet->mVolume = 0.0;
    SoundRes* plain = AddSound("SOUND_PLAIN", "G", "s.caf");
    SoundRes* panned = AddSound("SOUND_PANNED", "G", "s.caf");
    panned->mPan = -3;
    ASSERT_TRUE(mManager.LoadResources("G"));
    EXPECT_EQ(mHost.mSounds.mBaseVolumes, (std::map<unsigned, double>{{unsigned(quiet->mSoundId), 0.0}}));
    EXPECT_EQ(mHost.mSounds.mBasePans, (std::map<unsigned, int>{{unsigned(panned->mSoundId), -3}}));
    EXPECT_NE(plain->mSoundId, -1);

    // Fills the 256 slots, so the next load finds no free id and has to fail instead of taking
    // over a slot in use.
    for (unsigned slot = 0; slot < 256; ++slot)
        mHost.mSounds.mSlots[slot] = "taken";
    AddSound("SOUND_LATE", "Late", "s.caf");
    EXPECT_FALSE(mManager.LoadResources("Late"));
    EXPECT_EQ(mManager.GetErrorText(), "Out of free sound ids");
}

TEST_F(ResourceLoadingTest, FontTagsAndReferencedFonts)
{
    mHost.AddFile("fonts/base.txt", "CreateLayer Main;");
    FontRes* base = AddFont("FONT_BASE", "G", "fonts/base.txt");
    // Comma, space and tab all separate tags, and the tags are stored in upper case: this gives A,
    // B and C.
    base->mTags = "a, b\tc";
    FontRes* copy = AddFont("FONT_COPY", "G", "!ref:FONT_BASE");
    // The 2000 commas must yield no empty tags, and the long tag must arrive whole: 7 letters of
    // LongTag + 1500 = 1507 characters. With the three tags taken over from the base font, the
    // copy ends up with 4.
    copy->mTags = std::string(2000, ',') + "LongTag" + std::string(1500, 'x');
    ASSERT_TRUE(mManager.LoadResources("G"));

    const ImageFont* baseFont = dynamic_cast<const ImageFont*>(mManager.GetFontThrow("FONT_BASE"));
    ASSERT_NE(baseFont, nullptr);
    EXPECT_EQ(baseFont->mTags, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(baseFont->mActiveLayersValid);
    const ImageFont* copyFont = dynamic_cast<const ImageFont*>(mManager.GetFontThrow("FONT_COPY"));
    ASSERT_NE(copyFont, nullptr);
    // The copy is a font object of its own, so its extra tag does not show on the base font, while
    // both share the same font data.
    EXPECT_NE(copyFont, baseFont);
    EXPECT_EQ(copyFont->mFontData, baseFont->mFontData);
    ASSERT_EQ(copyFont->mTags.size(), 4u);
    EXPECT_EQ(copyFont->mTags.back().size(), 1507u);
    // GetFont answers null for an unknown id and records no error, where GetFontThrow would do
    // both the recording and the throwing.
    EXPECT_EQ(mManager.GetFont("FONT_NONE"), nullptr);
    EXPECT_FALSE(mManager.HadError());
}

TEST_F(ResourceLoadingTest, TheAlphaComposeColourIsRestoredAfterEveryImage)
{
    mHost.AddTexture("a.tex");
    // One path loads and the other fails, since the colour must be put back on both ways out; the
    // result of the load is therefore not checked.
    for (const char* path : {"a.tex", "none.tex"})
    {
        LoadingFixture t;
        t.mHost.AddTexture("a.tex");
        t.AddImage("I", "G", path)->mAlphaColor = 0x123456;
        // Starts from a value that is neither the record's colour nor white. The load must end at
        // white, 0xFFFFFF, and not at the value found before it.
        ImageLib::gAlphaComposeColor = 0;
        testing::internal::CaptureStdout();
        t.mManager.LoadResources("G");
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(ImageLib::gAlphaComposeColor, 0xFFFFFFu);
    }
}

TEST_F(ResourceLoadingTest, ReleasingAGroupKeepsItsRecordsForTheNextLoad)
{
    mHost.AddTexture("a.tex");
    mHost.AddFile("s.caf");
    AddImage("IMAGE_A", "Menu", "a.tex");
    SoundRes* sound = AddSound("SOUND_S", "Menu", "s.caf");
    AddImage("IMAGE_B", "Other", "a.tex");
    ASSERT_TRUE(mManager.LoadResources("Menu"));
    ASSERT_TRUE(mManager.LoadResources("Other"));
    const int slot = sound->mSoundId;

    const int inputCount = mHost.mAllowInputCount;
    // A group that is not loaded is left alone, and the host is not called for it.
    mManager.DeleteResources("Unknown");
    EXPECT_EQ(mHost.mAllowInputCount, inputCount);

    // A name in other letter case releases the group it removes from the loaded set.
    mManager.DeleteResources("MENU");
    EXPECT_FALSE(mManager.IsGroupLoaded("Menu"));
    EXPECT_EQ(mHost.mAllowInputCount, inputCount + 1);
    EXPECT_EQ(sound->mSoundId, -1);
    EXPECT_EQ(mHost.mSounds.mReleased, std::vector<int>{slot});
    EXPECT_EQ(Thrown([&] { mManager.GetImageThrow("IMAGE_A"); }), "Image resource not found: IMAGE_A");
    // The release of Menu does not touch Other's image from the same file. The error recorded by
    // the failed lookup just above does not get in the way either: it matters only when a lookup
    // fails.
    EXPECT_NE(static_cast<Image*>(mManager.GetImageThrow("IMAGE_B")), nullptr);

    ASSERT_TRUE(mManager.LoadResources("Menu"));
    EXPECT_NE(static_cast<Image*>(mManager.GetImageThrow("IMAGE_A")), nullptr);

    // This form works on a single table, and the empty group name releases the records of every
    // group in it.
    mManager.DeleteResources(mManager.mImageMap, "");
    EXPECT_EQ(Thrown([&] { mManager.GetImageThrow("IMAGE_B"); }), "Image resource not found: IMAGE_B");
}

TEST_F(ResourceLoadingTest, AtlasEntriesBecomeNewImagesOnTheirAtlas)
{
    mHost.AddTexture("atlas.tex", 16, 16);
    AtlasRes* atlas = AddAtlas("ATLAS", "G", "atlas.tex");
    AtlasImageRes* row = AddEntry("IMAGE_ROW", "G", atlas);
    row->mCols = 8;
    row->mAnimType = AnimInfo::AnimType_Loop;
    AtlasImageRes* grid = AddEntry("IMAGE_GRID", "G", atlas);
    grid->mRows = 3;
    grid->mCols = 4;
    grid->mAnimType = AnimInfo::AnimType_PingPong;
    // The load below still succeeds with this entry and the one without rows; they fail only when
    // their image is asked for.
    AddEntry("IMAGE_ORPHAN", "G", nullptr);
    AddEntry("IMAGE_EMPTY_GRID", "G", atlas)->mRows = 0;
    AddImage("IMAGE_NOT_LOADED", "Later", "atlas.tex");
    ASSERT_TRUE(mManager.LoadResources("G"));

    // Each call makes a new image that the caller owns, hence the smart pointers.
    std::unique_ptr<Image> first(mManager.GetAtlasImageThrow("IMAGE_ROW"));
    std::unique_ptr<Image> second(mManager.GetAtlasImageThrow("IMAGE_ROW"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->mIsSubImage);
    EXPECT_EQ(first->mParentImage, static_cast<Image*>(atlas->mImage));
    // The size is that of the entry's whole rectangle, not of one of its 8 columns.
    EXPECT_EQ(
        std::vector<int>({first->mTexOffsetX, first->mTexOffsetY, first->GetWidth(), first->GetHeight()}),
        std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(second->mTexOffsetX, 1);
    EXPECT_EQ(first->mNumCols, 8);
    ASSERT_NE(first->mAnimInfo, nullptr);
    EXPECT_EQ(first->mAnimInfo->mNumCels, 8);
    std::unique_ptr<Image> gridImage(mManager.GetAtlasImageThrow("IMAGE_GRID"));
    ASSERT_NE(gridImage->mAnimInfo, nullptr);
    // The animation runs over the 4 columns, not over the 3 x 4 cells: forward 0 to 3, then back
    // through 2 and 1. The end frames are not repeated, so a cycle has 4 + 2 = 6 frames.
    EXPECT_EQ(gridImage->mAnimInfo->mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));

    EXPECT_EQ(Thrown([&] { mManager.GetAtlasImageThrow("IMAGE_ORPHAN"); }),
              "Image resource not found: IMAGE_ORPHAN");
    AtlasImageRes* empty = static_cast<AtlasImageRes*>(mManager.mAtlasImageMap.at("IMAGE_EMPTY_GRID").get());
    EXPECT_EQ(empty->mRows, 0);
    // Starting any group, even an unknown one, clears the orphan's error; otherwise the next
    // lookup would throw that older text.
    mManager.StartLoadResources("X");
    EXPECT_EQ(Thrown([&] { mManager.GetAtlasImageThrow("IMAGE_EMPTY_GRID"); }),
              "Image resource not found: IMAGE_EMPTY_GRID");
    mManager.StartLoadResources("X");
    EXPECT_EQ(Thrown([&] { mManager.GetAtlasImageThrow("IMAGE_NONE"); }),
              "Image resource not found: IMAGE_NONE");
}

TEST_F(ResourceLoadingTest, LookupsOfEachKindFailWithTheirTexts)
{
    // The records exist but are never loaded, and a lookup gives the same text for that as for an
    // unknown id. The cases also show that ids are compared by exact case and that each kind
    // searches its own table.
    AddImage("IMAGE_A", "G", "a.tex");
    AddSound("SOUND_A", "G", "a.caf");
    AddFont("FONT_A", "G", "a.txt");
    AddAtlas("ATLAS_A", "G", "a.tex");
    struct Case
    {
        std::function<void(ResourceManager&)> lookup;
        const char* text;
    } cases[] = {
        {[](ResourceManager& m) { m.GetImageThrow("IMAGE_A"); }, "Image resource not found: IMAGE_A"},
        {[](ResourceManager& m) { m.GetImageThrow("image_a"); }, "Image resource not found: image_a"},
        {[](ResourceManager& m) { m.GetSoundThrow("SOUND_A"); }, "Sound resource not found: SOUND_A"},
        {[](ResourceManager& m) { m.GetFontThrow("FONT_A"); }, "Font resource not found: FONT_A"},
        {[](ResourceManager& m) { m.GetAtlasThrow("ATLAS_A"); }, "Atlas resource not found: ATLAS_A"},
        {[](ResourceManager& m) { m.GetAtlasThrow("IMAGE_A"); }, "Atlas resource not found: IMAGE_A"},
    };
    for (const Case& c : cases)
    {
        mManager.StartLoadResources("none");
        EXPECT_EQ(Thrown([&] { c.lookup(mManager); }), c.text);
    }
    // With an error recorded, a failing lookup throws that earlier error.
    EXPECT_EQ(Thrown([&] { mManager.GetSoundThrow("SOUND_B"); }), "Atlas resource not found: IMAGE_A");
}

TEST_F(ResourceLoadingTest, ProgramResourcesCanBeTolerated)
{
    AddImage("IMAGE_P", "G", "!program")->mFromProgram = true;
    SoundRes* sound = AddSound("SOUND_P", "G", "!program");
    sound->mFromProgram = true;
    // With this set, a program resource that nobody has supplied is answered with a null image or
    // sound id -1, without an error. A caller must be ready for these values.
    mManager.mTolerateMissingProgramResources = true;
    EXPECT_EQ(static_cast<Image*>(mManager.GetImageThrow("IMAGE_P")), nullptr);
    EXPECT_EQ(mManager.GetSoundThrow("SOUND_P"), -1);
    EXPECT_FALSE(mManager.HadError());
    EXPECT_EQ(Thrown([&] { mManager.GetFontThrow("FONT_P"); }), "Font resource not found: FONT_P");
}

TEST_F(ResourceLoadingTest, ReplacedImagesAreOwnedByTheirRecord)
{
    mHost.AddTexture("a.tex");
    AddImage("IMAGE_A", "G", "a.tex");
    ASSERT_TRUE(mManager.LoadResources("G"));
    auto* made = new DDImage();
    EXPECT_TRUE(mManager.ReplaceImage("IMAGE_A", made));
    // Nothing is handed over here: an unknown id has no record that could own an image.
    EXPECT_FALSE(mManager.ReplaceImage("IMAGE_NONE", nullptr));
    EXPECT_EQ(static_cast<Image*>(mManager.GetImageThrow("IMAGE_A")), made);

    // A replaced image counts as not loaded: loading the group again puts the file's image back.
    ASSERT_TRUE(mManager.LoadResources("G"));
    Image* fromFile = mManager.GetImageThrow("IMAGE_A");
    EXPECT_NE(fromFile, made);
    EXPECT_NE(fromFile, nullptr);

    EXPECT_TRUE(mManager.DeleteImage("IMAGE_A"));
    EXPECT_EQ(Thrown([&] { mManager.GetImageThrow("IMAGE_A"); }), "Image resource not found: IMAGE_A");
    EXPECT_FALSE(mManager.DeleteImage("IMAGE_NONE"));
}

TEST_F(ResourceLoadingTest, AnUnknownGroupLoadsAsEmpty)
{
    mManager.StartLoadResources("Nothing");
    // False without an error means that the group is finished, so a caller tells the end from a
    // failure by HadError.
    EXPECT_FALSE(mManager.LoadNextResource());
    EXPECT_TRUE(mManager.LoadResources("Nothing"));
    EXPECT_TRUE(mManager.IsGroupLoaded("nothing"));
    // Fail keeps the first text and drops later ones. It returned false both times, which lets a
    // loader end with its result.
    EXPECT_FALSE(mManager.Fail("first"));
    EXPECT_FALSE(mManager.Fail("second"));
    EXPECT_EQ(mManager.GetErrorText(), "first");
}

TEST_F(ResourceLoadingTest, ResolvingPathsFindsBundleFiles)
{
    mHost.AddFile("images/ball.png");
    mHost.AddFile("images/_glow.tex");
    mHost.AddFile("sounds/pop.wav");
    mHost.AddFile("fonts/big.dat");
    // A path without an extension gets that of the bundle file found. When nothing is found, a
    // path that had an extension is emptied, while one without keeps its text. The file _glow.tex
    // does not stand in for images/glow, and a !ref: name counts as resolved unchanged.
    struct Case
    {
        int kind;
        std::string path;
        bool resolved;
        std::string result;
    } cases[] = {
        {ResType_Image, "images/ball", true, "images/ball.png"},
        {ResType_Image, "images/ball.png", true, "images/ball.png"},
        {ResType_Atlas, "images/glow", false, "images/glow"},
        {ResType_Sound, "sounds/pop", true, "sounds/pop.wav"},
        {ResType_Font, "fonts/big", true, "fonts/big.dat"},
        {ResType_Font, "!ref:FONT_X", true, "!ref:FONT_X"},
        {ResType_Font, "!sys:Serif", false, "!sys:Serif"},
        {ResType_Image, "images/missing.png", false, ""},
        {ResType_Image, "images/a-much-longer-path-than-the-bundle-folder-itself/missing-picture", false,
         "images/a-much-longer-path-than-the-bundle-folder-itself/missing-picture"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        ImageRes image;
        SoundRes sound;
        FontRes font;
        AtlasRes atlas;
        // The casts give the branches one common type, which the conditional operator needs. The
        // record is never entered in a table; resolving works on the record alone.
        BaseRes* record = c.kind == ResType_Image   ? static_cast<BaseRes*>(&image)
                          : c.kind == ResType_Sound ? static_cast<BaseRes*>(&sound)
                          : c.kind == ResType_Font  ? static_cast<BaseRes*>(&font)
                                                    : static_cast<BaseRes*>(&atlas);
        record->mPath = c.path;
        // Clears the previous case's error, which would otherwise be kept in place of this one's.
        mManager.StartLoadResources("none");
        EXPECT_EQ(mManager.ResolveResPath(record), c.resolved);
        EXPECT_EQ(record->mPath, c.result);
        if (!c.resolved && c.path[0] != '!')
        {
            // The message names the path as it was asked for, even where the record's own path has
            // been emptied.
            EXPECT_EQ(mManager.GetErrorText(), "File not found: " + c.path);
        }
    }
}

} // namespace
} // namespace Veze
