// The generated base level holds what the rules find by id, in the shape they expect.
#include "tests/tools/levels/LevelFixture.h"

#include "game/board/Hole.h"

#include <map>

namespace Veze::Test
{
namespace
{

using BaseLevelTest = GeneratedLevelFixture;

TEST_F(BaseLevelTest, HoldsTheBucketWallsPyramidFlippersAndFinaleBuckets)
{
    ASSERT_TRUE(mBoard->LoadLevel(LevelFile("_base")));
    std::map<std::string, int> counts;
    std::map<int, int> feverScores;
    const Hole* bucket = nullptr;
    bool bucketFront = false, bucketSide = false;
    for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
    {
        ++counts[obj->mId];
        if (obj->mId == "freeball" && obj->mKind == KIND_HOLE)
            bucket = static_cast<const Hole*>(obj.get());
        else if (obj->mId == "freeball")
            (obj->mForeground ? bucketFront : bucketSide) = true;
        if (obj->mId == "fever")
        {
            ASSERT_EQ(obj->mKind, KIND_HOLE);
            ASSERT_NE(obj->mMover, nullptr);
            feverScores[obj->mSubId] = static_cast<const Hole*>(obj.get())->mScore;
        }
        if (obj->mId == "flipper")
        {
            EXPECT_NE(obj->mMover, nullptr);
        }
    }
    ASSERT_NE(bucket, nullptr);
    ASSERT_NE(bucket->mMover, nullptr);
    EXPECT_EQ(std::abs(bucket->mMover->mType), 2) << "the bucket slides from side to side";
    EXPECT_GT(bucket->mMover->mRadius, 0);
    EXPECT_TRUE(bucketFront && bucketSide);
    EXPECT_EQ(counts["freeballcover"], 1);
    EXPECT_GE(counts["bumperhole"], 2);
    EXPECT_EQ(counts["wall"], 2);
    EXPECT_EQ(counts["flipper"], 2);
    EXPECT_EQ(feverScores, (std::map<int, int>{{1, 100000}, {2, 50000}, {3, 25000}, {4, 10000}, {5, 5000}}));
    EXPECT_TRUE(mApp.mDialogs.empty());
}

} // namespace
} // namespace Veze::Test
