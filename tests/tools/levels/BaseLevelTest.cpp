// The generated base level holds what the rules find by id, in the shape they expect; its holes
// show their pictures, and the finale's buckets rise with theirs whole into the field the board
// shows.
#include "tests/tools/levels/LevelFixture.h"

#include "game/board/Hole.h"
#include "tools/content/ImageRecipes.h"
#include "tools/levels/LevelPlan.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <tuple>
#include <vector>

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

// The picture the bundle holds for a level prop image name ("bonushole": IMAGE_LEVEL_BONUSHOLE).
const Content::ImageSpec* PropPicture(const std::string& name)
{
    std::string id = "IMAGE_LEVEL_" + name;
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
    return name.empty() ? nullptr : Content::FindImageSpec(id);
}

// A bonus hole's score picture for SCORE ("IMAGE_BONUS_05_100000"), or its lit twin
// ("IMAGE_BONUS_00_100000LIGHT").
const Content::ImageSpec* ScorePicture(int score, bool lit)
{
    const std::string tail = "_" + std::to_string(score) + (lit ? "LIGHT" : "");
    for (const Content::ImageSpec& spec : Content::AllImageSpecs())
        if (spec.mId.rfind("IMAGE_BONUS_0", 0) == 0 && spec.mId.size() > tail.size() &&
            spec.mId.compare(spec.mId.size() - tail.size(), tail.size(), tail) == 0)
            return &spec;
    return nullptr;
}

TEST_F(BaseLevelTest, FinaleBucketsRiseWithTheirPicturesWholeInsideTheField)
{
    // The board as the game places it, over the first level with the base level merged.
    mBoard->Resize(0, 0, 1024, 768);
    ASSERT_TRUE(mBoard->LoadLevel(LevelFile(Levels::AllLevelPlans().front().mName)));
    const TRect<int> area = mBoard->PlayAreaOnScreen();
    const float scale = static_cast<float>(area.mWidth) / static_cast<float>(mBoard->mPlayRect.mWidth);
    // A picture w x h whose top left corner the board draws at (x, y) of the field, in pixels
    // (the board draws its objects one pixel lower than the play area's corner).
    const auto outside = [&](float x, float y, int w, int h)
    {
        const int left = area.mX + static_cast<int>(x);
        const int top = area.mY + 1 + static_cast<int>(y);
        return left < area.mX || top < area.mY || left + w > area.mX + area.mWidth ||
               top + h > area.mY + area.mHeight;
    };

    const Hole* bucket = static_cast<const Hole*>(mBoard->GetBucket());
    ASSERT_NE(bucket, nullptr);
    EXPECT_NE(PropPicture(bucket->mImageName), nullptr) << "the free-ball bucket shows its picture";

    std::vector<Hole*> fever;
    for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
        if (obj->mKind == KIND_HOLE && obj->mId == "fever")
            fever.push_back(static_cast<Hole*>(obj.get()));
    ASSERT_EQ(fever.size(), 5u);
    Logic().DoFever();
    for (int tick = 0;
         tick < 5000 && std::any_of(fever.begin(), fever.end(), [](Hole* h) { return h->IsMoving(); });
         ++tick)
        Tick();
    for (Hole* hole : fever)
    {
        SCOPED_TRACE("bucket " + std::to_string(hole->mSubId));
        EXPECT_FALSE(hole->IsMoving());
        EXPECT_TRUE(hole->IsVisible() && hole->IsCollidable());
        EXPECT_GT(hole->mMaxY, static_cast<float>(mBoard->mPlayRect.mHeight) - 20) << "at the field's bottom";
        const Content::ImageSpec* bin = PropPicture(hole->mImageName);
        ASSERT_NE(bin, nullptr) << "a picture, not a plain box";
        // The hole's own picture is centred on its middle moved by the picture's offset.
        EXPECT_FALSE(outside((hole->mX + hole->mImageDX) * scale - static_cast<float>(bin->mWidth) / 2,
                             (hole->mY + hole->mImageDY) * scale - static_cast<float>(bin->mHeight) / 2,
                             bin->mWidth, bin->mHeight))
            << "the bin is whole on the screen";
        // The bonus pictures are centred above the middle, their tops DY units above it.
        const int yo = hole->mSubId == 3 ? 25 : 20;
        const Content::ImageSpec* plank = ScorePicture(hole->mScore, false);
        const Content::ImageSpec* lit = ScorePicture(hole->mScore, true);
        const Content::ImageSpec* halo = Content::FindImageSpec("IMAGE_BONUSHALO");
        ASSERT_TRUE(plank != nullptr && lit != nullptr && halo != nullptr);
        std::vector<std::tuple<std::string, const Content::ImageSpec*, int>> pictures = {
            {"plank", plank, yo + 25}, {"lit plank", lit, yo + 40}, {"halo", halo, yo + 40}};
        for (const char* id : {"IMAGE_BONUSGLOW", "IMAGE_BONUSGLOW_BLUE", "IMAGE_BONUSGLOW_GREEN"})
            pictures.emplace_back(id, Content::FindImageSpec(id), 55);
        for (const auto& [what, spec, dy] : pictures)
        {
            ASSERT_NE(spec, nullptr) << what;
            EXPECT_FALSE(outside(static_cast<float>(static_cast<int>(hole->mX * scale - spec->mWidth / 2)),
                                 (hole->mY - static_cast<float>(dy)) * scale, spec->mWidth, spec->mHeight))
                << what;
        }
        // The lit plank and the halo stand centred on the plank.
        EXPECT_EQ(lit->mHeight - plank->mHeight, static_cast<int>(2 * 15 * scale + 0.5f));
        EXPECT_EQ(halo->mHeight, lit->mHeight);
    }
}

} // namespace
} // namespace Veze::Test
