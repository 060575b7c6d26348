// The effect manager: layers, life and start delay, slow motion, moving between layers and the
// lookups.
#include "game/effects/EffectMgr.h"
#include "game/board/PhysObj.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze
{
namespace
{

// Updates until the effect list of LAYER no longer holds an effect; answers the number of
// updates that took (at most LIMIT).
int UpdatesUntilGone(EffectMgr& mgr, int layer, int limit)
{
    for (int n = 1; n <= limit; ++n)
    {
        mgr.Update(false);
        if (mgr.mLists[EffectMgr::PriorityToList(layer)].empty())
            return n;
    }
    return limit + 1;
}

TEST(EffectMgrTest, AddClampsTheLayerAndSetsTheDefaults)
{
    EffectMgr mgr;
    Effect* high = mgr.AddEffect(EffectType::Streak, 10, 20, 7, false);
    EXPECT_EQ(high->mPriority, 3);
    EXPECT_EQ(high->mDuration, 100);
    EXPECT_EQ(high->mUpdateCnt, 0);
    EXPECT_EQ(high->mX, 10);
    EXPECT_EQ(high->mY, 20);
    EXPECT_EQ(mgr.mLists[4].size(), 1u);
    Effect* low = mgr.AddEffect(EffectType::Streak, 0, 0, -5, false);
    EXPECT_EQ(low->mPriority, -1);
    EXPECT_EQ(&mgr.mLists[0].front(), low);
    EXPECT_EQ(EffectMgr::ClampPriority(2), 2);
}

TEST(EffectMgrTest, DefaultLifeIsAHundredUpdates)
{
    EffectMgr mgr;
    mgr.AddEffect(EffectType::Explosion, 0, 0, 1, false);
    EXPECT_EQ(UpdatesUntilGone(mgr, 1, 200), 101);

    // No limit: only the kind (or the game) ends it.
    mgr.AddEffect(EffectType::Explosion, 0, 0, 1, false)->mDuration = 0;
    EXPECT_EQ(UpdatesUntilGone(mgr, 1, 500), 501);
}

TEST(EffectMgrTest, FrontInsertionsAreDrawnAndUpdatedFirst)
{
    EffectMgr mgr;
    Effect* first = mgr.AddEffect(EffectType::Streak, 1, 0, 0, true);
    Effect* second = mgr.AddEffect(EffectType::Streak, 2, 0, 0, true);
    EXPECT_EQ(&mgr.mLists[1].front(), second);
    EXPECT_EQ(&mgr.mLists[1].back(), first);
}

TEST(EffectMgrTest, StartDelayHoldsMotionAndKindUpdate)
{
    EffectMgr mgr;
    // A bubble above the board ends itself from its kind update.
    Effect* bubble = mgr.AddEffect(EffectType::Bubble, 100, -50, 0, false);
    bubble->mUpdateCnt = -30;
    bubble->mDuration = 0;
    bubble->mVelX = 1;
    for (int i = 0; i < 29; ++i)
        mgr.Update(false);
    EXPECT_EQ(bubble->mUpdateCnt, -1);
    EXPECT_EQ(bubble->mX, 100);
    EXPECT_EQ(bubble->mDuration, 0);

    mgr.Update(false); // age 0: the first kind update (life set to 0, no limit yet) and move
    EXPECT_EQ(bubble->mUpdateCnt, 0);
    EXPECT_EQ(bubble->mX, 101);
    mgr.Update(false); // age 1: the kind update ends it in the next update
    EXPECT_EQ(bubble->mDuration, 1);
    mgr.Update(false);
    EXPECT_TRUE(mgr.mLists[1].empty());
}

TEST(EffectMgrTest, SlowMotionAgesOnFullTicksAndMovesEveryTick)
{
    EffectMgr mgr;
    Effect* slowed = mgr.AddEffect(EffectType::Streak, 0, 0, 0, false);
    slowed->mVelX = 4;
    Effect* fast = mgr.AddEffect(EffectType::Streak, 0, 0, 0, false);
    fast->mVelX = 4;
    fast->mIgnoreSlowMo = true;
    // Rate 250: every fourth tick is a full one.
    for (int tick = 1; tick <= 8; ++tick)
    {
        if (tick % 4 == 0)
            mgr.Update(true);
        mgr.UpdateSlowMo(0.25f);
    }
    EXPECT_FLOAT_EQ(slowed->mX, 8.0f);
    EXPECT_EQ(slowed->mUpdateCnt, 2);
    EXPECT_FLOAT_EQ(fast->mX, 32.0f);
    EXPECT_EQ(fast->mUpdateCnt, 8);
}

TEST(EffectMgrTest, GravityIsCappedAndBallHoleMovesOnlyInSlowMotion)
{
    EffectMgr mgr;
    Effect* falling = mgr.AddEffect(EffectType::Streak, 0, 0, 0, false);
    falling->mVelY = 9.5f;
    falling->mGravity = 1;
    Effect* hole = mgr.AddEffect(EffectType::BallHole, 50, 60, -1, false);
    hole->mVelX = 3;
    hole->mVelY = 3;
    hole->mGravity = 1;
    mgr.Update(false);
    EXPECT_EQ(hole->mX, 50);
    EXPECT_EQ(hole->mY, 60);
    // The slow-motion step moves every effect by the fraction of its velocity, the sinking
    // ball's as well.
    mgr.UpdateSlowMo(0.5f);
    EXPECT_FLOAT_EQ(falling->mVelY, 10.0f);
    EXPECT_FLOAT_EQ(falling->mY, 9.5f + 5.0f);
    EXPECT_FLOAT_EQ(hole->mX, 51.5f);
    EXPECT_FLOAT_EQ(hole->mY, 61.5f);
    EXPECT_FLOAT_EQ(hole->mVelY, 3.5f);
    EXPECT_EQ(hole->mUpdateCnt, 1);
}

TEST(EffectMgrTest, SetPriorityMovesToTheEndOfTheNewLayer)
{
    EffectMgr mgr;
    Effect* ribbon = mgr.AddEffect(EffectType::Ribbon, 325, 320, 0, false);
    ribbon->mVariant = 2;
    EXPECT_EQ(mgr.SetPriority(ribbon, 0), ribbon);
    Effect* moved = mgr.SetPriority(mgr.GetEffectByType(EffectType::Ribbon), 2);
    mgr.AddEffect(EffectType::Streak, 0, 0, 2, true);
    // Only the returned pointer is used from here: the sanitizer catches any use of the old one.
    EXPECT_EQ(moved->mPriority, 2);
    EXPECT_EQ(moved->mVariant, 2);
    EXPECT_EQ(&mgr.mLists[3].back(), moved);
    EXPECT_TRUE(mgr.mLists[0].empty());
    EXPECT_TRUE(mgr.mLists[1].empty());
}

TEST(EffectMgrTest, LookupsAndErasing)
{
    EffectMgr mgr;
    Effect* a = mgr.AddEffect(EffectType::Smoke, 0, 0, 3, false);
    Effect* b = mgr.AddEffect(EffectType::Smoke, 0, 0, -1, false);
    mgr.AddEffect(EffectType::Fleck, 0, 0, 0, false);
    EXPECT_EQ(mgr.GetEffectByType(EffectType::Smoke), b);
    EXPECT_EQ(mgr.GetEffectByType(EffectType::Pelko), nullptr);

    std::vector<Effect*> found{nullptr};
    mgr.GetEffectsByType(found, EffectType::Smoke);
    EXPECT_EQ(found, (std::vector<Effect*>{nullptr, b, a}));

    EXPECT_EQ(mgr.EraseAllOfType(EffectType::Pelko), 0);
    EXPECT_EQ(mgr.EraseAllOfType(EffectType::Smoke), 2);
    EXPECT_EQ(mgr.GetEffectByType(EffectType::Smoke), nullptr);
    EXPECT_NE(mgr.GetEffectByType(EffectType::Fleck), nullptr);
    mgr.Clear();
    for (const auto& list : mgr.mLists)
        EXPECT_TRUE(list.empty());
}

TEST(EffectMgrTest, CopiesHoldTheirOwnLinksAndResetKeepsThem)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    Effect original;
    original.mType = EffectType::Hat;
    original.mSize = 7;
    original.mObj2 = obj;
    {
        Effect copy(original);
        EXPECT_EQ(copy.mType, EffectType::Hat);
        EXPECT_EQ(copy.mSize, 7);
        EXPECT_EQ(obj->GetRefCount(), 3);
        copy.Reset();
        EXPECT_EQ(copy.mSize, 0);
        EXPECT_EQ(copy.mType, EffectType(0));
        EXPECT_EQ(copy.mObj2.get(), obj.get());
    }
    EXPECT_EQ(obj->GetRefCount(), 2);
}

} // namespace
} // namespace Veze
