// Zid state: hit, flash, blink and crumble timers, glow and sparks, and its sub-record.
#include "tests/game/board/BoardTestSupport.h"

#include "game/board/LightningSparkEffect.h"

namespace Veze::Test
{
namespace
{

// Steps a single zid's timers tick by tick and checks where they start, stop and reset. The zid
// belongs to a physics object, which Update needs because a crumbled zid hides its owner. The last
// test turns the same state into bytes and reads it back into an object holding other values.
class ZidInfoTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        mObj = new PhysObj();
        mObj->SetIsZid(true);
        // A plain pointer into mObj, valid while the fixture holds that object.
        mZid = mObj->mZidInfo;
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            mZid->Update(mObj);
    }

    SmartPtr<PhysObj> mObj;
    ZidInfo* mZid = nullptr;
};

TEST_F(ZidInfoTest, BlinkCountsDownAndEnds)
{
    mZid->DoFlashBlink(2);
    EXPECT_EQ(mZid->mFlashCount, 99);
    EXPECT_EQ(mZid->mFlashKind, ZidInfo::kBlinkKind);
    Tick(98);
    // The blink counts down from 99, so 98 ticks leave 1; the next one ends it and clears the
    // kind.
    EXPECT_EQ(mZid->mFlashCount, 1);
    Tick();
    EXPECT_EQ(mZid->mFlashCount, 0);
    EXPECT_EQ(mZid->mFlashKind, 0);
}

TEST_F(ZidInfoTest, PulseFlashEndsWhenItsCountPassesOneHundred)
{
    mZid->DoFlash(2);
    Tick(99);
    // The pulse counts up from 1, so 99 ticks reach 100. The tick after that resets the count but
    // leaves the kind at 2.
    EXPECT_EQ(mZid->mFlashCount, 100);
    Tick();
    EXPECT_EQ(mZid->mFlashCount, 0);
    EXPECT_EQ(mZid->mFlashKind, 2);
}

TEST_F(ZidInfoTest, CrumbleZidDisappearsNinetySevenTicksAfterItsThirdHit)
{
    mZid->mCrumble = true;
    for (int hit = 1; hit <= 4; ++hit)
        mZid->IncCrumble();
    // The fourth hit adds nothing: from 3 on, ticks carry the count, and 3 + 97 = 100.
    EXPECT_EQ(mZid->mCrumbleCount, 3);
    Tick(96);
    EXPECT_TRUE(mObj->IsVisible());
    Tick();
    EXPECT_EQ(mZid->mCrumbleCount, 100);
    EXPECT_FALSE(mObj->IsVisible());
    EXPECT_FALSE(mObj->IsCollidable());
    Tick();
    EXPECT_EQ(mZid->mCrumbleCount, 100);

    SmartPtr<PhysObj> solid(new PhysObj());
    solid->SetIsZid(true);
    for (int hit = 0; hit < 3; ++hit)
        solid->mZidInfo->IncCrumble();
    for (int i = 0; i < 200; ++i)
        solid->mZidInfo->Update(solid);
    // Hits count without mCrumble as well, but ticks do not then move the count on.
    EXPECT_EQ(solid->mZidInfo->mCrumbleCount, 3);
    EXPECT_TRUE(solid->IsVisible());
}

TEST_F(ZidInfoTest, HitTimerRunsWhileLit)
{
    mZid->SetHit(true);
    Tick(4);
    // Lighting sets the timer to 1, and four ticks make 5.
    EXPECT_EQ(mZid->mHitTimer, 5);
    EXPECT_EQ(mZid->GetImageIndex(), 4);
    mZid->mType = ZID_POWERUP;
    EXPECT_EQ(mZid->GetImageIndex(), 7);
    mZid->SetHit(false);
    EXPECT_EQ(mZid->mHitTimer, 0);
    EXPECT_EQ(mZid->GetImageIndex(), 3);
}

TEST_F(ZidInfoTest, ElectrifiedGlowRisesAndSparksDieOut)
{
    mZid->mGlowTarget = 2.0f;
    Tick(24);
    EXPECT_LT(mZid->mGlow, 1.0f);
    Tick(2);
    // The glow stops at 1 even though its target is 2.
    EXPECT_EQ(mZid->mGlow, 1.0f);
    ASSERT_NE(mZid->mSparks, nullptr);
    const LightningSparkEffect* sparks = mZid->mSparks.get();
    EXPECT_EQ(sparks->GetScale(), 0.5f);
    while (mZid->mSparks->GetSparkCount() == 0)
        Tick();
    // The effect that existed before the first spark is kept, not replaced.
    EXPECT_EQ(mZid->mSparks.get(), sparks);

    mZid->mGlowTarget = 0;
    // With the target back at 0, the existing sparks live out their time before the effect is
    // released.
    Tick(LightningSparkEffect::kSparkLife + 1);
    EXPECT_EQ(mZid->mSparks, nullptr);
    EXPECT_EQ(mZid->mGlow, 0.0f);
}

TEST_F(ZidInfoTest, ResetClearsTimersButKeepsTheKind)
{
    mZid->mType = ZID_GOAL;
    mZid->SetHit(true);
    mZid->DoFlash(1);
    mZid->IncCrumble();
    mZid->mGlow = 0.5f;
    mZid->mGlowTarget = 1;
    mZid->Reset();
    EXPECT_EQ(mZid->mHitTimer + mZid->mCrumbleCount + mZid->mFlashCount + mZid->mFlashKind, 0);
    EXPECT_EQ(mZid->mGlow + mZid->mGlowTarget, 0.0f);
    EXPECT_EQ(mZid->mType, ZID_GOAL);
    EXPECT_TRUE(mZid->mHit);
}

TEST_F(ZidInfoTest, RecordCarriesOnlyTheTimersThatRun)
{
    EXPECT_EQ(WriteBytes(87, [&](DataSync& sync) { mZid->SyncState(sync); }),
              (std::vector<uint8_t>{1, 0x02}));

    mZid->mType = ZID_SCORE;
    mZid->mFlower = true;
    mZid->SetHit(true);
    mZid->DoFlash(2);
    mZid->IncCrumble();
    const auto bytes = WriteBytes(87, [&](DataSync& sync) { mZid->SyncState(sync); });
    // Type, flags, two four-byte counts with the low byte first, then one byte each for flash kind
    // and crumble count. The one clear flag bit, 0x08, matches mCrumble, the one state left false.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{3, 0xF7, 1, 0, 0, 0, 1, 0, 0, 0, 2, 1}));

    SmartPtr<ZidInfo> back(new ZidInfo());
    // Starts from values that differ from the record, so a field that was not read would show.
    back->mHitTimer = 9;
    back->mVariable = false;
    ReadBytes(bytes, 87, [&](DataSync& sync) { back->SyncState(sync); });
    EXPECT_EQ(back->mType, ZID_SCORE);
    EXPECT_TRUE(back->mHit && back->mVariable && back->mFlower && !back->mCrumble);
    EXPECT_EQ(back->mHitTimer, 1);
    EXPECT_EQ(back->mFlashCount, 1);
    EXPECT_EQ(back->mFlashKind, 2);
    EXPECT_EQ(back->mCrumbleCount, 1);

    // This record holds no timers, so the ones left from the previous read must drop to 0.
    ReadBytes({4, 0x02}, 87, [&](DataSync& sync) { back->SyncState(sync); });
    EXPECT_EQ(back->mHitTimer + back->mFlashCount + back->mFlashKind + back->mCrumbleCount, 0);
}

} // namespace
} // namespace Veze::Test
