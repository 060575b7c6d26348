// Every generated level loads through the board's level loading with the base level merged and
// its background picture, has the round pegs the rules place their goal, score and power pegs
// on, keeps every object a ball's width away from the others over all their movements, and
// stays inside the usable field. The clearance test itself is checked on small cases first.
// Every peg of every level is drawn whole inside the play area the board shows on the screen, and
// no object stands where the launcher stands or swings. Every challenge that asks for its own
// number of goal pegs finds them on each of its levels, with pegs left over for the green and
// purple ones.
#include "tests/tools/levels/LevelFixture.h"

#include "framework/graphics/ImageLib.h"
#include "framework/util/StringUtil.h"
#include "game/board/Ball.h"
#include "game/board/Poly.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/ImageMgr.h"
#include "game/rules/CharacterMgr.h"
#include "tools/levels/LevelGeometry.h"
#include "tools/levels/LevelLauncher.h"
#include "tools/levels/LevelObjects.h"
#include "tools/levels/LevelPlan.h"

#include <iomanip>
#include <memory>
#include <sstream>

namespace Veze::Test
{
namespace
{

using namespace Veze::Levels;

// Pictures read straight from the bundle's files, with no GL.
class FilePictures : public ImageMgr
{
public:
    Image* GetImage(const std::string& path, bool* wasCached, bool) override
    {
        if (wasCached != nullptr)
            *wasCached = false;
        std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(path, true));
        if (!picture)
            return nullptr;
        mPicture.mWidth = picture->mWidth;
        mPicture.mHeight = picture->mHeight;
        ++mLoaded;
        return &mPicture;
    }
    Image mPicture;
    int mLoaded = 0;
};

TEST(LevelGeometry, ClearanceSeesOverlapsAlongEveryPath)
{
    struct Case
    {
        const char* mWhat;
        SmartPtr<PhysObj> mA, mB;
        bool mClear;
    };
    const auto moving = [](SmartPtr<PhysObj> obj, const Path& path)
    {
        Ride(obj.get(), obj->GetCenter(), path);
        return obj;
    };
    const Case cases[] = {
        {"pegs far apart", MakePeg(100, 100).get(), MakePeg(140, 100).get(), true},
        {"pegs a ball's width apart", MakePeg(100, 100).get(), MakePeg(130, 100).get(), false},
        {"peg inside a box", MakePeg(100, 100).get(), MakeBox(100, 100, 80, 40, 1, 1).get(), false},
        {"peg beside a box", MakePeg(100, 140).get(), MakeBox(100, 100, 80, 12, 1, 1).get(), true},
        {"slider reaching a peg", MakePeg(250, 100).get(),
         moving(MakeBox(100, 100, 40, 12, 1, 1).get(), {2, 120, 200}), false},
        {"spinning bar sweeping a peg", MakePeg(100, 140).get(),
         moving(MakeBox(100, 100, 120, 12, 1, 1).get(), {8, 0, 300}), false},
        {"orbiting pegs together", moving(MakePeg(100, 100).get(), {3, 60, 300, 0}),
         moving(MakePeg(100, 100).get(), {3, 60, 300, 0.5f}), true},
    };
    for (const Case& c : cases)
    {
        const float gap =
            PairClearance(*c.mA.get(), *c.mB.get(), SweptBox(*c.mA.get()), SweptBox(*c.mB.get()));
        EXPECT_EQ(gap >= kMinGap, c.mClear) << c.mWhat << ": " << gap;
    }
}

class EveryLevelTest : public PicturedLevelFixture<FilePictures>
{
};

TEST_F(EveryLevelTest, LoadsWithTheBaseLevelAndKeepsItsObjectsApartAndInside)
{
    ASSERT_EQ(AllLevelPlans().size(), 119u);
    for (const LevelPlan& plan : AllLevelPlans())
    {
        SCOPED_TRACE(plan.mName);
        const int pictures = mPictures.mLoaded;
        ASSERT_TRUE(mBoard->LoadLevel(LevelFile(plan.mName)));
        EXPECT_TRUE(mApp.mDialogs.empty());
        EXPECT_GT(mPictures.mLoaded, pictures);
        EXPECT_EQ(mPictures.mPicture.mWidth, 827);
        EXPECT_EQ(mPictures.mPicture.mHeight, 696);
        ASSERT_NE(mBoard->GetBucket(), nullptr);

        std::vector<PhysObj*> own;
        int roundPegs = 0;
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
        {
            if (obj->mBaseObj)
                continue;
            own.push_back(obj.get());
            roundPegs += obj->mKind == KIND_ZID && obj->mZidInfo != nullptr ? 1 : 0;
        }
        EXPECT_GE(roundPegs, 30);
        EXPECT_EQ(Logic().mGoalPegs.size(), 25u);

        std::vector<Box> boxes;
        for (PhysObj* obj : own)
        {
            boxes.push_back(SweptBox(*obj));
            const Box& box = boxes.back();
            EXPECT_TRUE(box.mMin.x >= 0 && box.mMax.x <= 650 && box.mMin.y >= kUsableTop &&
                        box.mMax.y <= kUsableBottom)
                << obj->GetClass() << " at " << obj->GetXPos() << ", " << obj->GetYPos();
        }
        for (size_t i = 0; i < own.size(); ++i)
            for (size_t j = i + 1; j < own.size(); ++j)
                EXPECT_GE(PairClearance(*own[i], *own[j], boxes[i], boxes[j]), kMinGap)
                    << own[i]->GetXPos() << ", " << own[i]->GetYPos() << " and " << own[j]->GetXPos() << ", "
                    << own[j]->GetYPos();
    }
}

// The levels without their pictures (where the pegs are does not need them).
class EveryPegTest : public PicturelessLevelFixture
{
};

TEST_F(EveryPegTest, LiesInsideThePlayAreaOnTheScreen)
{
    // The board as the game places it: the whole screen, the play area framed by the interface.
    mBoard->Resize(0, 0, 1024, 768);
    const TRect<int> area = mBoard->PlayAreaOnScreen();
    ASSERT_GT(area.mWidth, 0);
    // The board draws its objects from the play area's corner (one pixel lower), board units
    // scaled as the play area is.
    const float scale = static_cast<float>(area.mWidth) / static_cast<float>(mBoard->mPlayRect.mWidth);
    ASSERT_NEAR(static_cast<float>(area.mHeight) / static_cast<float>(mBoard->mPlayRect.mHeight), scale,
                0.01f);
    const auto inside = [&](const Box& box)
    {
        const float left = static_cast<float>(area.mX) + box.mMin.x * scale;
        const float right = static_cast<float>(area.mX) + box.mMax.x * scale;
        const float top = static_cast<float>(area.mY + 1) + box.mMin.y * scale;
        const float bottom = static_cast<float>(area.mY + 1) + box.mMax.y * scale;
        return left >= static_cast<float>(area.mX) && right <= static_cast<float>(area.mX + area.mWidth) &&
               top >= static_cast<float>(area.mY) && bottom <= static_cast<float>(area.mY + area.mHeight);
    };
    // The check itself: a peg at the play area's edge is caught on either side.
    EXPECT_TRUE(inside(SweptBox(*MakePeg(325, 280).get())));
    for (const auto& [x, y] : {std::pair{2.0f, 280.0f}, {648.0f, 280.0f}, {325.0f, 2.0f}, {325.0f, 558.0f}})
        EXPECT_FALSE(inside(SweptBox(*MakePeg(x, y).get()))) << x << ", " << y;

    int pegs = 0;
    for (const LevelPlan& plan : AllLevelPlans())
    {
        ASSERT_TRUE(mBoard->LoadLevel(LevelFile(plan.mName))) << plan.mName;
        int index = 0;
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
        {
            if (obj->mZidInfo == nullptr)
                continue;
            ++pegs;
            const Box box = SweptBox(*obj.get());
            EXPECT_TRUE(inside(box)) << "level " << plan.mName << ": peg " << index << " at "
                                     << obj->GetXPos() << ", " << obj->GetYPos() << " reaches " << box.mMin.x
                                     << ".." << box.mMax.x << " x " << box.mMin.y << ".." << box.mMax.y
                                     << " of the play area 0.." << mBoard->mPlayRect.mWidth << " x 0.."
                                     << mBoard->mPlayRect.mHeight;
            ++index;
        }
    }
    EXPECT_GE(pegs, 119 * 30);
}

// Every object of every level, the base level's with them, keeps clear of the launcher at every
// aim: of its head, its muzzle and the ball it holds.
using EveryObjectTest = EveryPegTest;

TEST_F(EveryObjectTest, LeavesTheLauncherRoomToStandAndSwing)
{
    int objects = 0;
    for (const LevelPlan& plan : AllLevelPlans())
    {
        ASSERT_TRUE(mBoard->LoadLevel(LevelFile(plan.mName))) << plan.mName;
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
        {
            ++objects;
            const float clearance = LauncherClearance(*obj.get());
            if (clearance >= kLauncherMargin)
                continue;
            std::ostringstream what;
            what << std::fixed << std::setprecision(1) << "level " << plan.mName << " (" << plan.mDisplayName
                 << "): "
                 << (obj->mZidInfo != nullptr ? "peg" : "object of class " + std::to_string(obj->GetClass()))
                 << " at " << obj->GetXPos() << ", " << obj->GetYPos() << " comes within " << clearance
                 << " of the launcher's head, muzzle or ball at some aim (it must keep " << kLauncherMargin
                 << ")";
            ADD_FAILURE() << what.str();
        }
    }
    EXPECT_GE(objects, 119 * 30);
}

// A challenge's NumOrange is the number of goal pegs the rules make on its levels; they make only
// as many as a level has candidates for, and the green and purple pegs come from the pegs left
// over (two green ones and a purple one at a turn's start). So every challenge that sets it must
// find that many goal pegs on each level it may be played on, and three other pegs beside them:
// the rules' own set-up on the generated level decides.
using EveryChallengeTest = EveryPegTest;

TEST_F(EveryChallengeTest, FindsTheGoalPegsItAsksForAndRoomForGreenAndPurple)
{
    testing::internal::CaptureStdout();
    mApp.Characters().ReadConfig(kGeneratedBundle + "characters/1024x768/characters.cfg");
    TrophyMgr trophies(&mApp);
    trophies.ReadConfig(kGeneratedBundle + "levels/trophy.cfg");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(trophies.mPages.size(), 20u);
    constexpr size_t kOtherPegs = 3;
    int checked = 0;
    for (const auto& [id, trophy] : trophies.mTrophyMap)
    {
        if (trophy->mNumOrange <= 0)
            continue;
        EXPECT_NE(trophy->mDesc.find(std::to_wstring(trophy->mNumOrange)), std::wstring::npos)
            << "challenge " << id << " tells its number of goal pegs";
        // A random or picked level may be any catalogue level of the challenge's edition.
        std::vector<std::string> levels;
        for (const std::string& entry : trophy->mLevels)
        {
            if (!IsChosenLevelEntry(entry))
            {
                levels.push_back(entry);
                continue;
            }
            for (const LevelPlan& plan : AllLevelPlans())
                if (plan.mStage >= 0 &&
                    (plan.mStage >= Levels::kFirstEditionStages) == (trophy->mLevelPackVovoze != 0))
                    levels.push_back(plan.mName);
        }
        for (const std::string& level : levels)
        {
            SCOPED_TRACE("challenge " + std::to_string(id) + " (" + WStringToString(trophy->mName) + ") on " +
                         level);
            mBoard->mTrophy = trophy.get();
            mBoard->mLevelAttempts = 1;
            ASSERT_TRUE(mBoard->LoadLevel(LevelFile(level)));
            EXPECT_EQ(Logic().mGoalPegs.size(), static_cast<size_t>(trophy->mNumOrange))
                << "goal pegs made for the challenge's " << trophy->mNumOrange;
            EXPECT_GE(Logic().mOtherPegs.size(), kOtherPegs) << "pegs left for the green and purple ones";
            ++checked;
        }
    }
    mBoard->mTrophy = nullptr;
    EXPECT_GE(checked, 10) << "the Orange Rush challenges of both editions";
}

// A challenge that asks for every peg cleared counts each zid the level holds, bricks too: its
// text names bricks where its level has any, and only there.
TEST_F(EveryChallengeTest, AClearedLevelsTextNamesTheBricksItCounts)
{
    testing::internal::CaptureStdout();
    mApp.Characters().ReadConfig(kGeneratedBundle + "characters/1024x768/characters.cfg");
    TrophyMgr trophies(&mApp);
    trophies.ReadConfig(kGeneratedBundle + "levels/trophy.cfg");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    int checked = 0, withBricks = 0;
    for (const auto& [id, trophy] : trophies.mTrophyMap)
    {
        if (!trophy->mClearLevel)
            continue;
        for (const std::string& level : trophy->mLevels)
        {
            ASSERT_FALSE(IsChosenLevelEntry(level)) << id;
            mBoard->mTrophy = trophy.get();
            mBoard->mLevelAttempts = 1;
            ASSERT_TRUE(mBoard->LoadLevel(LevelFile(level)));
            ASSERT_TRUE(Logic().mClearAllPegs) << id;
            const auto brick = [](const SmartPtr<PhysObj>& zid) { return zid->GetClass() == CLASS_BRICK; };
            const bool bricks = std::any_of(Logic().mGoalPegs.begin(), Logic().mGoalPegs.end(), brick) ||
                                std::any_of(Logic().mOtherPegs.begin(), Logic().mOtherPegs.end(), brick);
            EXPECT_EQ(trophy->mDesc.find(L"brick") != std::wstring::npos, bricks)
                << id << " on " << level << ": " << WStringToString(trophy->mDesc);
            ++checked;
            withBricks += bricks ? 1 : 0;
        }
    }
    mBoard->mTrophy = nullptr;
    EXPECT_GE(checked, 10) << "the Clean Sweep challenges of both editions";
    EXPECT_GT(withBricks, 0) << "levels of theirs with bricks";
}

} // namespace
} // namespace Veze::Test
