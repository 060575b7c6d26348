// The orders the rules sort their small records by: recorded ball positions for replays and the
// pegs a chain of lightning may strike.
#include "game/rules/HitZidInfo.h"
#include "game/rules/LogicMgr.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(RuleRecordsTest, BallPositionsOrderByFrameThenUnsignedBallId)
{
    using Pos = LogicMgr::BallPosInfo;
    EXPECT_LT((Pos{-1, 5, 0, 0}), (Pos{0, 1, 0, 0}));
    EXPECT_LT((Pos{3, 1, 0, 0}), (Pos{3, -1, 0, 0})) << "id 0xFFFFFFFF sorts after 1";
    EXPECT_FALSE((Pos{3, 1, 5, 5}) < (Pos{3, 1, 9, 9})) << "the position is not compared";
    EXPECT_FALSE((Pos{3, 1, 9, 9}) < (Pos{3, 1, 5, 5}));
}

TEST(RuleRecordsTest, LightningCandidatesOrderByDistanceAlone)
{
    PhysObj* const a = reinterpret_cast<PhysObj*>(0x10);
    PhysObj* const b = reinterpret_cast<PhysObj*>(0x20);
    EXPECT_LT((HitZidInfo{b, 1.0f}), (HitZidInfo{a, 2.0f}));
    EXPECT_FALSE((HitZidInfo{a, 2.0f}) < (HitZidInfo{b, 2.0f}));
    EXPECT_FALSE((HitZidInfo{b, 2.0f}) < (HitZidInfo{a, 2.0f}));
}

TEST(RuleRecordsTest, AClickRecordStartsZeroed)
{
    const LogicMgr::ClickInfo click;
    EXPECT_EQ(click.mTick, 0);
    EXPECT_FALSE(click.mRelease);
    EXPECT_FALSE(click.mAlternate);
}

} // namespace
} // namespace Veze
