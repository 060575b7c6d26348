/*
 * Checks that extracting a resource group fills the global handles from a resource manager, and
 * that unbinding clears them again. A test usually loads named resources into the fake manager,
 * runs an extract, unpack or unbind function, then looks at the handles, the returned bool, the
 * error text and the recorded calls. The handles are shared state, so the fixture clears them
 * before and after each test. Where a stray write matters, a snapshot of the handle values is
 * taken before the operation and compared afterwards.
 */
#include "game/kit/ResourceBinding.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "game/kit/ResourceGroupTable.h"
#include "game/kit/ResourceIds.h"
#include "tests/game/kit/FakeResourceManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Veze
{
namespace
{

// The handles are globals: each test starts and ends with all of them zero.
class ResourceBindingTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearAllHandles(); }
    void TearDown() override { ClearAllHandles(); }

    // Goes through the group table instead of the id range, because unbinding works per group and
    // also clears the sub-images of the group's atlases. This reaches every named id only while
    // each one belongs to a group or to an atlas that a group lists.
    static void ClearAllHandles()
    {
        for (const ResourceGroupInfo& group : gResourceGroups)
            UnbindResourcesByName(group.mName);
    }

    // The raw value of every handle, to see which ones an operation changed.
    static std::vector<long long> HandleValues()
    {
        std::vector<long long> values;
        for (int id = 0; id < RESOURCE_ID_MAX; ++id)
        {
            // Unused numbers have no handle variable, so this test must precede the reads below.
            // The pushed zero keeps the vector index equal to the resource id. Sounds are read
            // through their lookup because their handles are integers, while image and font
            // handles are pointers.
            if (gResources[id] == nullptr)
                values.push_back(0);
            else if (id >= FIRST_SOUND_ID)
                values.push_back(GetSoundById(id));
            else
                values.push_back(reinterpret_cast<long long>(*static_cast<void**>(gResources[id])));
        }
        return values;
    }

    // Compares against a fresh snapshot and returns the ids in ascending order, so a test can
    // compare the result with a literal list. Rewriting a handle with the value it already had
    // does not count as a change.
    static std::vector<int> ChangedIds(const std::vector<long long>& before)
    {
        const std::vector<long long> after = HandleValues();
        std::vector<int> changed;
        for (int id = 0; id < RESOURCE_ID_MAX; ++id)
            if (after[id] != before[id])
                changed.push_back(id);
        return changed;
    }

    // Makes an unpacker succeed in full: the atlas itself is loaded for the binder, and each of
    // its sub-images is registered as an entry for the unpacker. A name that matches no atlas
    // loads nothing.
    static void LoadAtlasWithEntries(Veze::Test::FakeResourceManager& manager, const char* unpacker)
    {
        for (const AtlasInfo& atlas : gAtlases)
            if (std::string(unpacker) == atlas.mUnpackerName)
            {
                manager.LoadAtlas(GetStringIdById(atlas.mAtlasId));
                for (ResourceId id : atlas.mSubImages)
                    manager.AddAtlasEntry(GetStringIdById(id));
            }
    }

    Veze::Test::FakeResourceManager mManager;
};

TEST_F(ResourceBindingTest, GroupNamesMatchExactly)
{
    // These are the five atlases the Dialog group needs. With all of them loaded, a refused name
    // below can only be the fault of the name, not of a missing resource.
    for (const char* atlas : {"IMAGE_DIALOG", "IMAGE_DIALOG8888", "IMAGE_DIALOG88882", "IMAGE_DIALOG8888_LOC",
                              "IMAGE_DIALOG_LOC"})
        mManager.LoadAtlas(atlas);

    for (const char* wrong : {"dialog", "Dialog ", "", "DIALOG"})
    {
        EXPECT_FALSE(ExtractResourcesByName(&mManager, wrong, false)) << wrong;
        EXPECT_FALSE(ExtractResourcesByName(&mManager, wrong, true)) << wrong;
    }
    EXPECT_FALSE(ExtractResourcesByName(&mManager, nullptr, false));
    // Loading is not recorded in mCalls, so an empty list means the wrong names were refused
    // before the manager was asked for anything. The five calls counted further down are then the
    // lookups of the one valid binding.
    EXPECT_TRUE(mManager.mCalls.empty());
    EXPECT_EQ(IMAGE_DIALOG, nullptr);

    EXPECT_TRUE(ExtractResourcesByName(&mManager, "Dialog", false));
    EXPECT_EQ(IMAGE_DIALOG, mManager.mAtlases["IMAGE_DIALOG"].mImage);
    EXPECT_EQ(IMAGE_DIALOG_LOC, mManager.mAtlases["IMAGE_DIALOG_LOC"].mImage);
    EXPECT_EQ(mManager.mCalls.size(), 5u);
    // The binder's own reference is released; only the manager's would remain.
    EXPECT_EQ(mManager.mAtlases["IMAGE_DIALOG"].mRefCount, 0);
}

// Uses a plain manager with nothing loaded: a known group with no members is a success even with
// the unpack flag set, unlike an unknown name, which returns false.
TEST_F(ResourceBindingTest, AGroupWithoutMembersBindsWithNothingLoaded)
{
    ResourceManager empty;
    EXPECT_TRUE(ExtractResourcesByName(&empty, "Adventure", true));
    EXPECT_FALSE(empty.HadError());
}

TEST_F(ResourceBindingTest, TheFirstMissingMemberEndsTheBinding)
{
    // Nothing is loaded in mManager, so the first member of the group already fails and no handle
    // may change.
    const std::vector<long long> before = HandleValues();
    EXPECT_FALSE(ExtractGameResources(&mManager, true));
    EXPECT_TRUE(ChangedIds(before).empty());
    EXPECT_EQ(mManager.GetErrorText(), "Atlas resource not found: IMAGE_BOARD");

    // A separate manager keeps the IMAGE_BOARD failure out of the error text checked at the end.
    Veze::Test::FakeResourceManager manager;
    manager.LoadFont("FONT_OVERLOAD16");
    manager.LoadFont("FONT_OVERLOAD16OUTLINE");
    // All five images of LoadCommon are present, which leaves the third font as the only gap. That
    // the images stay unbound therefore shows that the binder stopped there, and the two fonts
    // bound before the gap keep their handles, as nothing is rolled back.
    for (const char* image : {"IMAGE_LOAD_LIGHTS", "IMAGE_LOAD_OVERLAY", "IMAGE_LOAD_PLAYNOW",
                              "IMAGE_LOAD_QUORVI", "IMAGE_LOAD_TM"})
        manager.LoadImage(image);
    EXPECT_FALSE(ExtractResourcesByName(&manager, "LoadCommon", false));
    EXPECT_EQ(ChangedIds(before), (std::vector<int>{FONT_OVERLOAD16_ID, FONT_OVERLOAD16OUTLINE_ID}));
    EXPECT_EQ(manager.GetErrorText(), "Font resource not found: FONT_OVERLOAD16OUTLINE2");
}

TEST_F(ResourceBindingTest, ADeletedImageLeavesNoHandleOnIt)
{
    Image picture;
    Font font;
    IMAGE_LOAD_QUORVI = &picture;
    FONT_STAGE = &font;
    DeleteBoundImage(&mManager, "IMAGE_LOAD_QUORVI");
    EXPECT_EQ(IMAGE_LOAD_QUORVI, nullptr);
    // Only image ids: a font's handle stays.
    DeleteBoundImage(&mManager, "FONT_STAGE");
    EXPECT_EQ(FONT_STAGE, &font);
    // The handle points at a local object, so it is cleared here while that object still exists;
    // TearDown runs only after the test body has ended.
    FONT_STAGE = nullptr;
}

TEST_F(ResourceBindingTest, SoundsBindTheirNumbers)
{
    for (const ResourceGroupInfo& group : gResourceGroups)
        if (std::string(group.mName) == "LoadingThread")
            for (const ResourceGroupMember& member : group.mMembers)
            {
                // Each sound gets its id less FIRST_SOUND_ID as its number, so every sound has a
                // different value and a mix-up would show. SOUND_WOOSH has id 636 and the first
                // sound 555, which gives the 81 expected below.
                if (member.mKind == ResourceKind::Font)
                    mManager.LoadFont(GetStringIdById(member.mId));
                else
                    mManager.LoadSound(GetStringIdById(member.mId), member.mId - FIRST_SOUND_ID);
            }
    EXPECT_TRUE(ExtractLoadingThreadResources(&mManager, false));
    EXPECT_EQ(SOUND_WOOSH, 81);
    EXPECT_EQ(GetSoundById(SOUND_PEGHIT_ID), SOUND_PEGHIT_ID - FIRST_SOUND_ID);
    EXPECT_NE(FONT_STAGE, nullptr);
    // This font belongs to LoadCommon, so the loading thread's binder must leave it alone.
    EXPECT_EQ(FONT_OVERLOAD16, nullptr);
}

TEST_F(ResourceBindingTest, TheUnpackFlagUnpacksTheGroupsAtlasesInOrder)
{
    LoadAtlasWithEntries(mManager, "UnpackCharDialogAtlasImages");
    LoadAtlasWithEntries(mManager, "UnpackCharDialog8888AtlasImages");

    EXPECT_TRUE(ExtractCharSelectResources(&mManager, false));
    EXPECT_NE(IMAGE_CHARDIALOG, nullptr);
    // Without the unpack flag only the atlas handles are bound; the sub-images stay null although
    // their entries are available.
    EXPECT_EQ(IMAGE_CHARSEL_01_DROSK_LARGE, nullptr);
    EXPECT_EQ(IMAGE_CHR_CHARACTERS, nullptr);
    const std::vector<long long> firstBind = HandleValues();
    // Binding the same group again must yield the same pointers, so code holding a handle is not
    // disturbed.
    EXPECT_TRUE(ExtractCharSelectResources(&mManager, false));
    EXPECT_TRUE(ChangedIds(firstBind).empty());

    // The record is emptied so that the indices below count from this call. Two atlas lookups take
    // 0 and 1, the first atlas's twelve sub-images take 2 to 13, and the second atlas's five start
    // at 14.
    mManager.mCalls.clear();
    EXPECT_TRUE(ExtractCharSelectResources(&mManager, true));
    ASSERT_EQ(mManager.mCalls.size(), 2u + 12u + 5u);
    EXPECT_EQ(mManager.mCalls[2], "sub-image IMAGE_CHARSEL_01_DROSK_LARGE");
    EXPECT_EQ(mManager.mCalls[14], "sub-image IMAGE_CHARSEL_13_YELLOWFRAME");
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(GetImageById(IMAGE_CHARSEL_01_DROSK_LARGE_ID + i), nullptr) << i;
    EXPECT_NE(IMAGE_CHR_CHARACTERSHADOWS, nullptr);
}

TEST_F(ResourceBindingTest, AMissingSubImageStopsItsAtlasButNotTheBinder)
{
    // Entry 03 is left out on purpose while 04 is registered. The null handle of 04 then proves
    // that unpacking stopped at the gap instead of skipping over it.
    mManager.LoadAtlas("IMAGE_CHARDIALOG");
    mManager.LoadAtlas("IMAGE_CHARDIALOG8888");
    mManager.AddAtlasEntry("IMAGE_CHARSEL_01_DROSK_LARGE");
    mManager.AddAtlasEntry("IMAGE_CHARSEL_02_PELKO_LARGE");
    mManager.AddAtlasEntry("IMAGE_CHARSEL_04_GRUMBO_LARGE");
    mManager.AddAtlasEntry("IMAGE_CHARSEL_13_YELLOWFRAME");

    // The binder still returns true, because its result covers the group's members and not the
    // sub-images; a failed unpack shows only in the error text and the null handles.
    EXPECT_TRUE(ExtractCharSelectResources(&mManager, true));
    EXPECT_NE(IMAGE_CHARSEL_01_DROSK_LARGE, nullptr);
    EXPECT_NE(IMAGE_CHARSEL_02_PELKO_LARGE, nullptr);
    EXPECT_EQ(IMAGE_CHARSEL_03_SESKET_LARGE, nullptr);
    EXPECT_EQ(IMAGE_CHARSEL_04_GRUMBO_LARGE, nullptr);
    // The second atlas was still unpacked, up to its own first missing entry.
    EXPECT_NE(IMAGE_CHARSEL_13_YELLOWFRAME, nullptr);
    EXPECT_EQ(IMAGE_CHARSEL_14_ONE, nullptr);
    // The first failure's text is kept.
    EXPECT_EQ(mManager.GetErrorText(), "Image resource not found: IMAGE_CHARSEL_03_SESKET_LARGE");
}

TEST_F(ResourceBindingTest, UnpackingReplacesOnlyItsOwnSubImages)
{
    LoadAtlasWithEntries(mManager, "UnpackIP_7AtlasImages");
    LoadAtlasWithEntries(mManager, "UnpackIPAtlasImages");
    // The similarly named atlas is unpacked first so that its handles are filled. If the other
    // unpacker wrote to them, they would appear among the changed ids.
    ASSERT_TRUE(UnpackIPAtlasImages(&mManager));

    const std::vector<long long> before = HandleValues();
    EXPECT_TRUE(UnpackIP_7AtlasImages(&mManager));
    std::vector<int> ip7;
    for (int id = IMAGE_IP_7_B_ID; id <= IMAGE_IP_7_SHOOTERBACK_ID; ++id)
        ip7.push_back(id);
    EXPECT_EQ(ChangedIds(before), ip7);

    // A second unpack makes new objects again.
    Image* const first = IMAGE_IP_7_B;
    EXPECT_TRUE(UnpackIP_7AtlasImages(&mManager));
    EXPECT_NE(IMAGE_IP_7_B, first);

    Veze::Test::FakeResourceManager other;
    // Only the entry is registered, not the atlas that holds it: an unpacker called directly looks
    // up its sub-images and does not need the atlas to be loaded.
    other.AddAtlasEntry("IMAGE_CERTIFICATE");
    const std::vector<long long> beforeCertificate = HandleValues();
    EXPECT_TRUE(UnpackMainMenuCommon_locAtlasImages(&other));
    EXPECT_EQ(ChangedIds(beforeCertificate), std::vector<int>{IMAGE_CERTIFICATE_ID});
}

// A missing resource is turned into a false result, but an exception of another type must reach
// the caller, or a real failure would pass for a missing resource.
TEST_F(ResourceBindingTest, OnlyResourceManagerFailuresAreCaught)
{
    class ThrowingManager : public ResourceManager
    {
    public:
        SharedImageRef GetImageThrow(const std::string&) override { throw std::runtime_error("disk"); }
    } manager;
    EXPECT_THROW(ExtractCharacterResources(&manager, false), std::runtime_error);
}

TEST_F(ResourceBindingTest, UnbindingClearsTheGroupsHandlesAndSubImages)
{
    LoadAtlasWithEntries(mManager, "UnpackBoardAtlasImages");
    for (const char* image : {"IMAGE_SCREENFRAMEFF", "IMAGE_SCREENFRAMELEFT", "IMAGE_SCREENFRAMERIGHT"})
        mManager.LoadImage(image);
    // Binds a second group as a control: its handle must survive when Game is unbound.
    mManager.LoadImage("IMAGE_CHR_YINYANGEYE");
    ASSERT_TRUE(ExtractGameResources(&mManager, true));
    ASSERT_TRUE(ExtractCharacterResources(&mManager, true));
    // Without this check, the null expected after unbinding could simply mean that the sub-image
    // was never unpacked.
    ASSERT_NE(IMAGE_BALL, nullptr);

    EXPECT_TRUE(UnbindResourcesByName("Game"));
    EXPECT_EQ(IMAGE_BOARD, nullptr);
    EXPECT_EQ(IMAGE_SCREENFRAMERIGHT, nullptr);
    EXPECT_EQ(IMAGE_BALL, nullptr);
    EXPECT_EQ(GetImageById(IMAGE_YINYANG_ID), nullptr);
    EXPECT_NE(IMAGE_CHR_YINYANGEYE, nullptr);
    EXPECT_FALSE(UnbindResourcesByName("game"));
}

} // namespace
} // namespace Veze
