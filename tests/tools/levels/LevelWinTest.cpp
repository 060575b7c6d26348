// Levels can be won: the computer opponent plays a still level and a moving one through the
// real board and rules and clears every goal peg within the balls given, the same way on every
// run. And the later stages put more in the ball's way than the first ones.
#include "tests/tools/levels/LevelFixture.h"

#include "game/board/PhysicsClasses.h"
#include "tools/levels/LevelPlan.h"
#include "tools/levels/LevelPlay.h"

namespace Veze::Test
{
namespace
{

using LevelWinTest = GeneratedLevelFixture;

TEST_F(LevelWinTest, TheComputerClearsAStillAndAMovingLevelTheSameWayEachRun)
{
    for (const char* name : {"firstlight", "carousel"})
    {
        const Levels::PlayResult result = Levels::PlayLevel(&mApp, LevelFile(name), Levels::PlaySettings());
        EXPECT_TRUE(result.mLoaded) << name;
        EXPECT_TRUE(result.mWon) << name << " after " << result.mShots << " shots";
        EXPECT_GT(result.mScore, 0) << name;
        const Levels::PlayResult again = Levels::PlayLevel(&mApp, LevelFile(name), Levels::PlaySettings());
        EXPECT_EQ(again.mShots, result.mShots) << name;
        EXPECT_EQ(again.mScore, result.mScore) << name;
    }
}

TEST_F(LevelWinTest, TheLastStagesPutMoreInTheWayThanTheFirst)
{
    // Moving objects, bricks and emitters a level, summed over a stage.
    const auto inTheWay = [this](int stage)
    {
        int count = 0;
        for (const Levels::LevelPlan& plan : Levels::AllLevelPlans())
        {
            if (plan.mStage != stage)
                continue;
            EXPECT_TRUE(mBoard->LoadLevel(LevelFile(plan.mName))) << plan.mName;
            for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
                if (!obj->mBaseObj)
                    count += obj->mMover != nullptr || obj->GetClass() == CLASS_BRICK ||
                             obj->mKind == KIND_EMITTER;
        }
        return count;
    };
    const int first = inTheWay(0) + inTheWay(1);
    const int last = inTheWay(Levels::kStages - 2) + inTheWay(Levels::kStages - 1);
    EXPECT_GT(last, first);
    EXPECT_GE(inTheWay(Levels::kFirstEditionStages - 1), inTheWay(0));
}

} // namespace
} // namespace Veze::Test
