// The lightning power's effects: sparks, the rod on the bucket with its states and zap, and the
// bolts, crackles and embers of a chain, with the draws each takes from the game's generator.
#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/PremultiplyColor.h"
#include "framework/util/MTRand.h"
#include "game/board/LightningSparkEffect.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/LightningOrb.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/board/PhysicsTestSupport.h"
#include "tests/game/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze::Test
{
namespace
{

// A board that holds the rules' rod.
class OrbBoard : public FakeBoardHost
{
public:
    // Null until a test sets it. A bolt that ends at the rod draws nothing while this is null.
    LightningOrb* GetLightningOrb() const override { return mOrb; }
    LightningOrb* mOrb = nullptr;
};

// The number of draws from the game's generator that RUN takes.
template <class Run> int CountDraws(Run run)
{
    // The count comes from replaying: a copy of the state before the run is stepped until its
    // coming outputs match those of the state after it. The game's generator itself stays where
    // the run left it.
    const MTRand before = gCommonMTRand;
    run();
    const MTRand after = gCommonMTRand;
    MTRand probe = before;
    // The match is tried before the first step, so a run without draws gives 0. A run of 10000
    // draws or more falls out of the loop and gives -1, which no expected count equals.
    for (int n = 0; n < 10000; ++n)
    {
        // Next advances a generator, so the comparison works on copies; probe and after must keep
        // their places for the following round.
        MTRand copy = probe;
        MTRand end = after;
        if (copy.Next() == end.Next())
        {
            // Equal next outputs at the same offset: compare a few more to be sure.
            bool same = true;
            // One equal output could be chance. Together with the first, five in a row must agree
            // before n is taken as the answer.
            for (int k = 0; k < 4 && same; ++k)
                same = copy.Next() == end.Next();
            if (same)
                return n;
        }
        probe.Next();
    }
    return -1;
}

// A negative period leaves the hole without a mover, while 0 gives it a mover with an empty
// period; the rod's sweep has to cope with both. The count is set in either case.
SmartPtr<Hole> MakeBucket(float x, int period, int moveCount)
{
    SmartPtr<Hole> bucket(new Hole());
    bucket->SetPos(x, 570);
    if (period >= 0)
    {
        bucket->mMover = new Mover();
        bucket->mMover->mTime = period;
        bucket->mMover->mCenter = VezeVector2(x, 570);
    }
    bucket->mMoveUpdateCnt = moveCount;
    return bucket;
}

class LightningTest : public BoardTest
{
protected:
    // Each test starts with a bucket at x 400, a period of 100 and a count of 0. The visual
    // generator gets a fixed seed so that the sparks repeat from run to run.
    LightningTest()
    {
        mBucket = MakeBucket(400, 100, 0);
        mOwner.mBucket = mBucket.get();
        mOwner.mEffects = &mEffects;
        SeedVisualRandom(5);
    }

    // Updates until the state changes (at most LIMIT times); the number of updates taken.
    int UpdatesUntilLeaving(LightningOrb& orb, int limit = 1000)
    {
        // The state is taken on entry, so the result counts the update that changes it: 74 means
        // 73 updates in the old state and the change on the 74th. If the limit runs out the result
        // is -1.
        const int state = orb.mState;
        for (int n = 1; n <= limit; ++n)
        {
            orb.Update();
            if (orb.mState != state)
                return n;
        }
        return -1;
    }

    GeneratorScope mScope;
    SmartPtr<Hole> mBucket;
    EffectMgr mEffects;
    FakeOrbOwner mOwner;
};

TEST_F(LightningTest, SparkCelsRunDownTheStripOrUpItBackwards)
{
    using Spark = LightningSparkEffect::Spark;
    // The expected cels fit life * cels / 40 in whole numbers, held to the last cel: 6 * 7 / 40
    // gives 1, and 40 * 7 / 40 gives 7, held at 6. A negative first value counts from the other
    // end, so full life gives cel 0 and a life of 1 gives cel 6.
    const struct
    {
        Spark spark;
        int cels;
        int want;
    } cases[] = {
        {{1.0f, 40}, 7, 6},
        {{1.0f, 6}, 7, 1},
        {{-1.0f, 40}, 7, 0},
        {{-1.0f, 1}, 7, 6},
        // 8 cels divide 40: a spark at full life holds the last cel instead of one past it.
        {{1.0f, 40}, 8, 7},
        {{-1.0f, 40}, 8, 0},
        {{1.0f, 39}, 8, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LightningSparkEffect::SparkCel(c.spark, c.cels), c.want)
            << c.spark.mLife << " of " << c.cels;
}

TEST_F(LightningTest, SparksStayAtMostThreeAndNeverTouchTheGameGenerator)
{
    LightningSparkEffect sparks;
    int most = 0;
    int births = 0;
    const int draws = CountDraws(
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                const int before = sparks.GetSparkCount();
                sparks.Update(true);
                // This compares sizes before and after, so a spark born in the same update as
                // another dies is missed. The total is a lower bound, which is enough for the
                // check against 60.
                births += sparks.GetSparkCount() > before ? 1 : 0;
                most = std::max(most, sparks.GetSparkCount());
                // A spark whose life has run out must be gone when Update returns, so a life of 0
                // is never seen here, and no life starts above 40.
                for (const LightningSparkEffect::Spark& s : sparks.mSparks)
                    ASSERT_TRUE(s.mLife >= 1 && s.mLife <= 40);
            }
        });
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(most, 3);
    // Without this an effect that hardly ever sparks could still pass the checks on the draws.
    EXPECT_GT(births, 60);
    // No sparks are born while the flag is false, and 40 updates are as long as the longest life,
    // so the last one must have ended.
    for (int i = 0; i < 40; ++i)
        sparks.Update(false);
    EXPECT_EQ(sparks.GetSparkCount(), 0);
}

TEST_F(LightningTest, AnElectrifiedBallSparksWithoutTouchingTheGameGenerator)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->mElectrified = true;
    EXPECT_EQ(CountDraws(
                  [&]
                  {
                      for (int i = 0; i < 500; ++i)
                          ball->UpdateEffects();
                  }),
              0);
    // The test never makes this object; the ball has to create it while it is electrified. The
    // assertion stops the test before the next line would follow a null pointer.
    ASSERT_NE(ball->mSparks, nullptr);
    EXPECT_LE(ball->mSparks->GetSparkCount(), 3);
}

TEST_F(LightningTest, RodLeadsTheBucketInTimeWithItsSweep)
{
    // The wanted positions fit 400 - 32 * sin(2 * pi * count / period): a quarter of the period
    // gives 368, three quarters 432, and the start and the middle give 400. A count of 125 in a
    // period of 100 wraps to 25 and gives 368 again.
    const struct
    {
        int period;
        int count;
        float want;
    } cases[] = {
        {100, 25, 368},
        {100, 75, 432},
        {100, 50, 400},
        {100, 0, 400},
        {100, 125, 368},
        // A bucket without a path or with an empty period does not sweep.
        {-1, 25, 400},
        {0, 25, 400},
    };
    LightningOrb orb(&mOwner);
    for (const auto& c : cases)
    {
        SmartPtr<Hole> bucket = MakeBucket(400, c.period, c.count);
        EXPECT_FLOAT_EQ(orb.GetPosX(0, 0, bucket.get()), c.want) << c.period << " " << c.count;
    }
    // With no bucket to follow, the position is a plain 0 and not the last one known.
    mOwner.mBucket = nullptr;
    EXPECT_EQ(orb.GetPosX(0, 0, nullptr), 0);
}

TEST_F(LightningTest, RodRisesPulsesThenPausesAndLowersWhenTheBallIsGone)
{
    LightningOrb orb(&mOwner);
    orb.Update();
    EXPECT_EQ(orb.mState, LightningOrb::STATE_REST);

    mOwner.mElectrified = true;
    orb.Update();
    EXPECT_EQ(orb.mState, LightningOrb::STATE_RISING);
    // From 586 to 512 at one unit per tick.
    EXPECT_EQ(UpdatesUntilLeaving(orb), 74);
    EXPECT_EQ(orb.mState, LightningOrb::STATE_UP);
    EXPECT_EQ(orb.mY, 512);
    // A ring has to be there on the very update that brings the rod to the top, not some ticks
    // later.
    EXPECT_FALSE(orb.mRings.empty());
    for (int i = 0; i < 50; ++i)
        orb.Update();
    // Once up, the rod moves between 512 and 517, never above its resting height at the top. After
    // 50 updates it must be part of the way down, which proves that the pulse runs.
    EXPECT_GT(orb.mY, 512);
    EXPECT_LE(orb.mY, 517);

    mOwner.mElectrified = false;
    orb.Update();
    EXPECT_EQ(orb.mState, LightningOrb::STATE_PAUSE);
    // The pause holds for 60 more updates and the 61st starts the lowering.
    EXPECT_EQ(UpdatesUntilLeaving(orb), 61);
    EXPECT_EQ(orb.mState, LightningOrb::STATE_LOWERING);
    // The count is not checked here. If the helper gave up at its limit, the rod would still be
    // lowering and the next line would fail.
    UpdatesUntilLeaving(orb);
    EXPECT_EQ(orb.mState, LightningOrb::STATE_REST);
    EXPECT_EQ(orb.mY, 586);
}

TEST_F(LightningTest, ZapTakesElevenDrawsATickThenWaitsOrFadesInFever)
{
    for (const bool fever : {false, true})
    {
        mEffects.Clear();
        LightningOrb orb(&mOwner);
        orb.mBaseX = 400;
        orb.mBaseY = 512;
        orb.StartZap(400);
        // Eleven draws: two for the tick itself and three for each of the three crackles it adds.
        // The number matters because any change shifts what the rest of the game draws from the
        // same generator.
        EXPECT_EQ(CountDraws([&] { orb.Update(); }), 2 + 3 * 3);
        EXPECT_EQ(mEffects.mLists[EffectMgr::PriorityToList(0)].size(), 3u);
        for (const Effect& e : mEffects.mLists[EffectMgr::PriorityToList(0)])
        {
            EXPECT_EQ(e.mType, EffectType::LightningCrackle);
            EXPECT_TRUE(e.mColor == 0x8888FF || e.mColor == 0xFF88FF);
            EXPECT_EQ(e.mDuration, 130);
            // The crackles start on a circle of radius 14 around the rod's base point (400, 512),
            // while the rod itself may shake by up to 2 units to either side.
            EXPECT_NEAR(std::hypot(e.mX - 400, e.mY - 512), 14, 1e-3);
        }
        EXPECT_TRUE(std::abs(orb.mX - 400) <= 2);
        // Set after the first zap tick, so fever need not be on when the zap starts; it decides
        // which state follows when the zap ends.
        mOwner.mFever = fever;
        // Ticks 0 to 50 zap; the one after leaves.
        EXPECT_EQ(UpdatesUntilLeaving(orb), 51);
        EXPECT_EQ(orb.mState, fever ? LightningOrb::STATE_SPENT : LightningOrb::STATE_WAIT_BUCKET);
        if (fever)
        {
            EXPECT_EQ(UpdatesUntilLeaving(orb), 100);
            EXPECT_EQ(orb.mState, LightningOrb::STATE_REST);
            EXPECT_EQ(orb.mY, 586);
        }
    }
    mOwner.mFever = false;
}

TEST_F(LightningTest, RodFallsOnceTheBucketHasMovedAway)
{
    LightningOrb orb(&mOwner);
    // The state is set by hand to skip the zap. The rod and the bucket are both at x 400, so for
    // 30 updates it has to stay up.
    orb.mState = LightningOrb::STATE_WAIT_BUCKET;
    orb.mX = 400;
    orb.mY = 512;
    for (int i = 0; i < 30; ++i)
        orb.Update();
    EXPECT_EQ(orb.mState, LightningOrb::STATE_WAIT_BUCKET);
    // The position and the centre of the path move together, as MakeBucket sets them, so the
    // bucket is 200 units away whichever of the two is read.
    mBucket->SetPos(600, 570);
    mBucket->mMover->mCenter = VezeVector2(600, 570);
    orb.Update();
    EXPECT_EQ(orb.mState, LightningOrb::STATE_FALLING);
    UpdatesUntilLeaving(orb);
    EXPECT_EQ(orb.mState, LightningOrb::STATE_REST);
    EXPECT_EQ(orb.mY, 586);
}

TEST_F(LightningTest, RodFreezesOnSkippedTicksAndWithoutBoardOrBucket)
{
    LightningOrb orb(&mOwner);
    orb.StartZap(400);
    orb.Update();
    const int ticks = orb.mStateTicks;
    // Each round takes away one condition and restores the other two: first the tick is skipped,
    // then the board is missing, then the bucket.
    for (int variant = 0; variant < 3; ++variant)
    {
        mOwner.mSkipTick = variant == 0;
        mOwner.mHasBoard = variant != 1;
        mOwner.mBucket = variant == 2 ? nullptr : mBucket.get();
        // A live zap tick would take eleven draws and move the tick count on. A frozen one must do
        // neither, so that the zap resumes exactly where it stood.
        EXPECT_EQ(CountDraws([&] { orb.Update(); }), 0) << variant;
        EXPECT_EQ(orb.mStateTicks, ticks) << variant;
    }
}

TEST_F(LightningTest, SameSeedSameGameWhateverTheSparksShow)
{
    std::vector<int> ends;
    for (int run = 0; run < 2; ++run)
    {
        // Both runs share the game's seed but not the visual one, and the ball's sparks are
        // switched on in the first run alone. If any visual choice took a draw from the game's
        // generator, the runs would part.
        gCommonMTRand.SRand(31);
        SeedVisualRandom(run == 0 ? 1 : 977);
        mEffects.Clear();
        LightningOrb orb(&mOwner);
        LightningSparkEffect ballSparks;
        mOwner.mElectrified = true;
        for (int tick = 0; tick < 500; ++tick)
        {
            if (tick == 300)
            {
                mOwner.mElectrified = false;
                orb.StartZap(400);
            }
            ballSparks.Update(run == 0);
            orb.Update();
            mEffects.Update(false);
        }
        // The generator's next value stands for the whole history of its draws. Each run adds
        // three values, so entries 0 to 2 are compared with 3 to 5.
        ends.push_back(Rand());
        ends.push_back(orb.mX);
        ends.push_back(static_cast<int>(mEffects.mLists[1].size()));
    }
    EXPECT_EQ(ends[0], ends[3]);
    EXPECT_EQ(ends[1], ends[4]);
    EXPECT_EQ(ends[2], ends[5]);
}

// Runs the draw code against a recording of the GL calls instead of a real screen, so the tests
// can check vertices exactly. The images are members and the globals point at them for the length
// of one test; TearDown gives back the old pointers by index, in the order in which SetUp saved
// them.
class LightningDrawTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        mSaved = {IMAGE_LIGHTNING_BACK, IMAGE_LIGHTNING_FRONT, IMAGE_LIGHTNING_FRONT_SMALL,
                  IMAGE_SPACESTAR,      IMAGE_EMBER,           IMAGE_LIGHTNING_BALLSPARK};
        // The last argument is the number of cels side by side: the large front has two of 16 x
        // 128, the small one two of 16 x 32, and the spark strip seven of 10 x 10.
        MakeTestImage(mBack, 16, 64);
        MakeTestImage(mFront, 32, 128, 2);
        MakeTestImage(mSmall, 32, 32, 2);
        MakeTestImage(mStar, 16, 16);
        MakeTestImage(mEmber, 64, 16, 4);
        MakeTestImage(mSpark, 70, 10, 7);
        IMAGE_LIGHTNING_BACK = &mBack;
        IMAGE_LIGHTNING_FRONT = &mFront;
        IMAGE_LIGHTNING_FRONT_SMALL = &mSmall;
        IMAGE_SPACESTAR = &mStar;
        IMAGE_EMBER = &mEmber;
        IMAGE_LIGHTNING_BALLSPARK = &mSpark;
        gPhysicalDisplayHeight = 600; // board units are pixels
        mA = MakeBucket(100, -1, 0);
        mA->SetPos(100, 100);
    }
    void TearDown() override
    {
        IMAGE_LIGHTNING_BACK = mSaved[0];
        IMAGE_LIGHTNING_FRONT = mSaved[1];
        IMAGE_LIGHTNING_FRONT_SMALL = mSaved[2];
        IMAGE_SPACESTAR = mSaved[3];
        IMAGE_EMBER = mSaved[4];
        IMAGE_LIGHTNING_BALLSPARK = mSaved[5];
        RecordingFixture::TearDown();
    }

    // The vertices one effect draws.
    std::vector<BatchVert> DrawOne(Effect& e)
    {
        // The batch and the record are emptied first, so the vertices returned belong to this
        // effect and not to an earlier draw.
        VertexCount = 0;
        ColorsCount = 0;
        mGL.ClearRecord();
        Graphics g;
        e.Draw(&g);
        // An effect has to leave the draw mode and the colorizing as it found them, or whatever is
        // drawn next with the same Graphics would inherit them.
        EXPECT_EQ(g.GetDrawMode(), 0);
        EXPECT_FALSE(g.GetColorizeImages());
        return DrawnVertices(mGL);
    }

    GeneratorScope mScope;
    Image mBack;
    Image mFront;
    Image mSmall;
    Image mStar;
    Image mEmber;
    Image mSpark;
    std::vector<Image*> mSaved;
    SmartPtr<Hole> mA;
};

TEST_F(LightningDrawTest, BuilderDrawsInItsOrderAndFillsTheEffects)
{
    OrbBoard board;
    SmartPtr<Hole> to = MakeBucket(100, -1, 0);
    to->SetPos(200, 100);
    for (const bool fire : {false, true})
    {
        EffectMgr mgr;
        Effect* bolt = nullptr;
        // Ten crackles at three draws make 30; fire adds 20 embers at four draws, 110 in all.
        EXPECT_EQ(
            CountDraws([&] { bolt = mgr.AddLightningBolt(nullptr, mA.get(), to.get(), 10, fire, true); }),
            10 * 3 + (fire ? 20 * 4 : 0));
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->mType, EffectType::LightningBolt);
        EXPECT_EQ(bolt->mDuration, fire ? 30 : 45);
        // The blue value carries an alpha byte and is too large for a positive int, hence the
        // unsigned literal and the cast.
        EXPECT_EQ(bolt->mColor, fire ? 0xFF6622 : static_cast<int>(0xFF6666FFu));
        EXPECT_EQ(bolt->mParam, 0);
        EXPECT_EQ(bolt->mUpdateCnt, 0);
        int crackles = 0;
        int embers = 0;
        for (const Effect& e : mgr.mLists[EffectMgr::PriorityToList(0)])
        {
            if (e.mType == EffectType::LightningCrackle)
            {
                ++crackles;
                // A negative count is a wait: without fire the crackles hold back ten ticks, with
                // fire they start at once. The embers below start spread over 35 ticks, from 0
                // down to -34.
                EXPECT_EQ(e.mUpdateCnt, fire ? 0 : -10);
                EXPECT_EQ(e.mColor, fire ? 0xFF6622 : 0x8888FF);
                // On the jump from x 100 to 200 at y 100, 20 units off it.
                EXPECT_GE(e.mX, 80 - 1e-3);
                EXPECT_LE(e.mX, 220 + 1e-3);
                EXPECT_LE(std::fabs(e.mY - 100), 20 + 1e-3);
            }
            else if (e.mType == EffectType::Ember)
            {
                ++embers;
                EXPECT_LE(std::hypot(e.mX - 200, e.mY - 100), 10 + 1e-3);
                EXPECT_TRUE(e.mUpdateCnt <= 0 && e.mUpdateCnt > -35);
            }
        }
        EXPECT_EQ(crackles, 10);
        EXPECT_EQ(embers, fire ? 20 : 0);
    }
    // A bolt without crackles or fire costs the game's generator nothing and adds one effect, the
    // bolt.
    EffectMgr quiet;
    EXPECT_EQ(CountDraws([&] { quiet.AddLightningBolt(nullptr, mA.get(), to.get(), 0, false, false); }), 0);
    EXPECT_EQ(quiet.mLists[EffectMgr::PriorityToList(0)].size(), 1u);
}

TEST_F(LightningDrawTest, BoltSegmentsFollowTheChosenFrontImage)
{
    OrbBoard board;
    // The number of segments is the length divided by the height of the chosen front, rounded up:
    // 24 / 32 and 80 / 128 give 1, 300 / 128 gives 3.
    const struct
    {
        float toY;
        int segments;
        float frontWidth;
    } cases[] = {
        {124, 1, 16}, // 24 long: the small front, one segment
        {180, 1, 16}, // 80 long: longer than the small front (32), so the large one (128)
        {400, 3, 16}, // 300 long: three of the large front
    };
    for (const auto& c : cases)
    {
        SmartPtr<Hole> to = MakeBucket(100, -1, 0);
        to->SetPos(100, c.toY);
        EffectMgr mgr;
        Effect* bolt = mgr.AddLightningBolt(nullptr, mA.get(), to.get(), 0, false, false);
        const std::vector<BatchVert> verts = DrawOne(*bolt);
        // Each segment is two quads of six vertices, hence 12 for one and 36 for three.
        ASSERT_EQ(verts.size(), static_cast<size_t>(12 * c.segments)) << c.toY;
        // Everything lies on the vertical line between the two ends.
        const Box box = BoundsOf(verts, 0, verts.size());
        EXPECT_GE(box.mTop, 100 - 1.0f);
        EXPECT_LE(box.mBottom, c.toY + 1.0f);
        EXPECT_NEAR((box.mLeft + box.mRight) / 2, 100, 0.5f);
        EXPECT_EQ(bolt->mX, 100);
        EXPECT_EQ(bolt->mY, 100);
    }
}

TEST_F(LightningDrawTest, BoltToTheRodNeedsTheRod)
{
    OrbBoard board;
    EffectMgr mgr;
    // A null second end marks a bolt that runs to the rod, kept as mParam 1. The rod is looked up
    // when the bolt is drawn, so the same effect draws nothing now and appears below once the
    // board has one.
    Effect* bolt = mgr.AddLightningBolt(nullptr, mA.get(), nullptr, 0, false, false);
    EXPECT_EQ(bolt->mParam, 1);
    EXPECT_TRUE(DrawOne(*bolt).empty());

    FakeOrbOwner owner;
    LightningOrb orb(&owner);
    orb.mX = 100;
    orb.mY = 300;
    board.mOrb = &orb;
    const std::vector<BatchVert> verts = DrawOne(*bolt);
    ASSERT_FALSE(verts.empty());
    EXPECT_LE(BoundsOf(verts, 0, verts.size()).mBottom, 301);
}

TEST_F(LightningDrawTest, CrackleShrinksWithItsLifeAndEmberPlaysOnce)
{
    Effect crackle;
    crackle.mType = EffectType::LightningCrackle;
    crackle.mX = 300;
    crackle.mY = 200;
    crackle.mDuration = 130;
    crackle.mColor = 0x8888FF;
    // The side is 2 * ((130 - age) / 20) in whole numbers: 120 ticks left give 12, 119 give 10, 99
    // give 8 and 10 give 0.
    const struct
    {
        int age;
        float side;
    } sizes[] = {{0, 12}, {10, 12}, {11, 10}, {31, 8}, {120, 0}};
    for (const auto& s : sizes)
    {
        crackle.mUpdateCnt = s.age;
        const std::vector<BatchVert> verts = DrawOne(crackle);
        const Box box = verts.empty() ? Box{0, 0, 0, 0} : BoundsOf(verts, 0, verts.size());
        EXPECT_EQ(box.mRight - box.mLeft, s.side) << s.age;
    }

    // The strip's animation lasts 30 ticks: at age 29 the ember is still one quad, and at 30 it
    // must be gone instead of starting over.
    mEmber.mAnimInfo = new AnimInfo();
    mEmber.mAnimInfo->mTotalAnimTime = 30;
    Effect ember;
    ember.mType = EffectType::Ember;
    ember.mX = 100;
    ember.mY = 100;
    ember.mUpdateCnt = 29;
    EXPECT_EQ(DrawOne(ember).size(), 6u);
    ember.mUpdateCnt = 30;
    EXPECT_TRUE(DrawOne(ember).empty());
}

TEST_F(LightningDrawTest, SparkDrawsItsCelCentredOnThePoint)
{
    LightningSparkEffect sparks;
    sparks.mSparks.push_back({0.5f, 40});
    VertexCount = 0;
    Graphics g;
    sparks.Draw(&g, 200, 150);
    const std::vector<BatchVert> verts = BatchVertices();
    ASSERT_EQ(verts.size(), 6u);
    const Box box = BoundsOf(verts, 0, verts.size());
    EXPECT_FLOAT_EQ((box.mLeft + box.mRight) / 2, 200);
    EXPECT_FLOAT_EQ((box.mTop + box.mBottom) / 2, 150);
    for (const BatchVert& v : verts)
    {
        // Full life shows the last of seven cels, which starts at 60 of the strip's 70 pixels. The
        // small slack covers rounding of the texture coordinate.
        EXPECT_GE(v.mU, 60.0f / 70 - 1e-4f);
        EXPECT_EQ(v.mColour, PremultiplyColor(Color(255, 255, 255, 200)));
    }
    EXPECT_EQ(g.GetDrawMode(), 0);
}

// A ball in play draws its sparks where the ball is drawn (between ticks in slow motion), the
// fireball's larger: the size set by one frame shows in the next.
TEST_F(LightningDrawTest, BallDrawsItsSparksAtItsDrawnPoint)
{
    for (const bool fireball : {false, true})
    {
        SCOPED_TRACE(fireball);
        SmartPtr<Ball> ball(new Ball(false));
        ball->SetAbsPos(100, 100);
        if (fireball)
        {
            ball->mFireball = true;
            ball->SetRadius(10);
        }
        // The drawn point is far from the ball's position at (100, 100), so sparks placed by the
        // wrong one are caught. The expected centre (180, 140) has the fractions dropped.
        ball->mDrawX = 180.6f;
        ball->mDrawY = 140.9f;
        ball->mSparks = new LightningSparkEffect();
        ball->mSparks->mSparks.push_back({0.0f, 40});
        std::vector<float> widths;
        for (int frame = 0; frame < 2; ++frame)
        {
            VertexCount = 0;
            mGL.ClearRecord();
            Graphics g;
            ball->Draw(&g);
            const std::vector<BatchVert> verts = DrawnVertices(mGL);
            ASSERT_EQ(verts.size(), 6u);
            const Box box = BoundsOf(verts, 0, verts.size());
            EXPECT_FLOAT_EQ((box.mLeft + box.mRight) / 2, 180);
            EXPECT_FLOAT_EQ((box.mTop + box.mBottom) / 2, 140);
            widths.push_back(box.mRight - box.mLeft);
        }
        // The first frame still shows the cel at its own width of 10. The second has the size set
        // by the first, 0.65 of it for the fireball and 0.4 for a plain ball.
        EXPECT_FLOAT_EQ(widths[0], 10);
        EXPECT_NEAR(widths[1], fireball ? 6.5f : 4.0f, 0.2f);
    }
}

} // namespace
} // namespace Veze::Test
