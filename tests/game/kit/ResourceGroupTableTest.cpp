/*
 * Checks the tables that drive binding: which ids each group binds, which atlases it unpacks and
 * which sub-images each atlas yields. Groups refer to atlases by index into the atlas table, and
 * the atlas names its group in return, so the tests follow the link both ways. Totals are pinned
 * as well, so an entry that is dropped or added shows up even when the remaining ones agree with
 * each other.
 */
#include "game/kit/ResourceGroupTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze
{
namespace
{

// Compares the text of the names, not their pointers, and returns a pointer into the table itself,
// or null when no unpacker has that name.
const AtlasInfo* FindAtlas(const std::string& unpacker)
{
    for (const AtlasInfo& atlas : gAtlases)
        if (unpacker == atlas.mUnpackerName)
            return &atlas;
    return nullptr;
}

const ResourceGroupInfo* FindGroup(const std::string& name)
{
    for (const ResourceGroupInfo& group : gResourceGroups)
        if (name == group.mName)
            return &group;
    return nullptr;
}

// Each id is written by exactly one binder or unpacker, or two groups would fight over it.
TEST(ResourceGroupTableTest, EveryIdIsBoundExactlyOnce)
{
    // One counter per id, raised by group members and by atlas sub-images alike, so an id listed
    // in both places counts two and fails.
    std::vector<int> binds(RESOURCE_ID_MAX, 0);
    for (const ResourceGroupInfo& group : gResourceGroups)
        for (const ResourceGroupMember& member : group.mMembers)
            ++binds[member.mId];
    size_t subImages = 0;
    for (const AtlasInfo& atlas : gAtlases)
    {
        subImages += atlas.mSubImages.size();
        for (ResourceId id : atlas.mSubImages)
            ++binds[id];
    }
    // An unused number has an empty name and must have no binding at all, while a named id needs
    // exactly one.
    for (int id = 0; id < RESOURCE_ID_MAX; ++id)
        EXPECT_EQ(binds[id], *GetStringIdById(id) != '\0' ? 1 : 0) << id << " " << GetStringIdById(id);
    EXPECT_EQ(ATLAS_COUNT, 29);
    EXPECT_EQ(subImages, 460u);
    EXPECT_EQ(RESOURCE_GROUP_COUNT, 31);
}

// An unpacker runs after its group's binder has bound the atlas itself.
TEST(ResourceGroupTableTest, EachAtlasIsAnAtlasMemberOfTheGroupThatUnpacksIt)
{
    int unpacked = 0;
    for (const ResourceGroupInfo& group : gResourceGroups)
        for (int index : group.mAtlases)
        {
            const AtlasInfo& atlas = gAtlases[index];
            EXPECT_STREQ(atlas.mGroup, group.mName);
            bool member = false;
            // Id and kind have to match on the same member; an atlas id listed as a plain image
            // does not count.
            for (const ResourceGroupMember& m : group.mMembers)
                member |= m.mId == atlas.mAtlasId && m.mKind == ResourceKind::Atlas;
            EXPECT_TRUE(member) << atlas.mUnpackerName;
            ++unpacked;
        }
    // The loop above visits only atlases that some group lists. Comparing the number visited with
    // the table size exposes an atlas that no group would ever unpack.
    EXPECT_EQ(unpacked, ATLAS_COUNT);
}

TEST(ResourceGroupTableTest, ListsInBindingOrder)
{
    const AtlasInfo* ip7 = FindAtlas("UnpackIP_7AtlasImages");
    ASSERT_NE(ip7, nullptr);
    const std::vector<ResourceId> ip7Images(ip7->mSubImages.begin(), ip7->mSubImages.end());
    EXPECT_EQ(ip7Images,
              (std::vector<ResourceId>{IMAGE_IP_7_B_ID, IMAGE_IP_7_BALLOFRAME_ID,
                                       IMAGE_IP_7_FEVERMETER_FRAME_ID, IMAGE_IP_7_LEFT_WINDOW_FRAME_ID,
                                       IMAGE_IP_7_RIGHT_WINDOW_FRAME_ID, IMAGE_IP_7_SHOOTERBACK_ID}));

    const AtlasInfo* certificate = FindAtlas("UnpackMainMenuCommon_locAtlasImages");
    ASSERT_NE(certificate, nullptr);
    ASSERT_EQ(certificate->mSubImages.size(), 1u);
    EXPECT_EQ(certificate->mSubImages[0], IMAGE_CERTIFICATE_ID);

    const ResourceGroupInfo* charSelect = FindGroup("CharSelect");
    ASSERT_NE(charSelect, nullptr);
    ASSERT_EQ(charSelect->mAtlases.size(), 2u);
    // The order of the indices is the order of unpacking, so both positions are checked, not just
    // membership.
    EXPECT_STREQ(gAtlases[charSelect->mAtlases[0]].mUnpackerName, "UnpackCharDialogAtlasImages");
    EXPECT_STREQ(gAtlases[charSelect->mAtlases[1]].mUnpackerName, "UnpackCharDialog8888AtlasImages");

    const ResourceGroupInfo* loadCommon = FindGroup("LoadCommon");
    ASSERT_NE(loadCommon, nullptr);
    ASSERT_EQ(loadCommon->mMembers.size(), 8u);
    // Positions 0 to 2 are fonts and the images begin at 3. The binder stops at the first missing
    // member, so this order decides which handles are already set when it fails.
    EXPECT_EQ(loadCommon->mMembers[2].mId, FONT_OVERLOAD16OUTLINE2_ID);
    EXPECT_EQ(loadCommon->mMembers[3].mKind, ResourceKind::Image);

    const ResourceGroupInfo* loading = FindGroup("LoadingThread");
    ASSERT_NE(loading, nullptr);
    // 23 fonts and one member for each of the 82 sounds, whose ids run from 555 to 636.
    EXPECT_EQ(loading->mMembers.size(), 23u + 82u);
    EXPECT_EQ(FindGroup("Adventure")->mMembers.size(), 0u);
}

} // namespace
} // namespace Veze
