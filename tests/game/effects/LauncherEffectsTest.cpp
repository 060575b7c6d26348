// The shot's effects: the launcher blast's particles and its draws from the game's generator,
// bubbles, and how the explosion, streaks and the other kinds draw into the batch.
#include "framework/graphics/PremultiplyColor.h"
#include "framework/util/MTRand.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PhysicsTestSupport.h"
#include "tests/game/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Veze::Test
{
namespace
{

// Checks the short-lived effects of a shot in two parts. The first runs the manager without
// drawing: it adds a blast or bubbles, counts what landed in each layer and how many random
// numbers were drawn, and updates until the effects are gone. The second draws single effects with
// one test image and reads position, colour and texture coordinates from the batch vertices.
// Random draws come from the shared game generator, so their number and order are part of what is
// tested, and the same seed must give the same effects.
class LauncherEffectsTest : public BoardTest
{
protected:
    GeneratorScope mScope;
};

TEST_F(LauncherEffectsTest, CannonBlastParticlesAndTheirDraws)
{
    FakeBoardHost board;
    EffectMgr mgr;
    // A copy taken before the blast; stepped on by the expected number of draws, it must meet the
    // real generator again.
    MTRand expected = gCommonMTRand;
    mgr.AddCannonBlast(300, 40, -1.5707964f);

    // 20 streaks and 17 smokes over the board, 17 flecks over everything.
    EXPECT_EQ(CountType(mgr.mLists[3], EffectType::Streak), 20);
    EXPECT_EQ(CountType(mgr.mLists[3], EffectType::Smoke), 17);
    EXPECT_EQ(CountType(mgr.mLists[4], EffectType::Fleck), 17);
    EXPECT_EQ(mgr.mLists[3].size() + mgr.mLists[4].size(), 54u);
    // Six draws a streak and a smoke, nine a fleck.
    for (int i = 0; i < 375; ++i)
        expected.Next();
    // 20 x 6 + 17 x 6 + 17 x 9 = 375. One draw more or less in the blast would shift every later
    // random result in the game, and this comparison would fail.
    EXPECT_EQ(expected.Next(), Rand());

    for (const auto& list : {mgr.mLists[3], mgr.mLists[4]})
    {
        for (const Effect& e : list)
        {
            EXPECT_NEAR(e.mX, 300, 25);
            EXPECT_NEAR(e.mY, 44, 25);
            EXPECT_FLOAT_EQ(e.mGravity, 0.1f * PhysObj::mGravity);
            switch (e.mType)
            {
            case EffectType::Streak:
                EXPECT_EQ(e.mColor, 0x994411);
                EXPECT_EQ(e.mVariant, 3);
                EXPECT_TRUE(e.mDuration >= 5 && e.mDuration <= 34) << e.mDuration;
                break;
            case EffectType::Smoke:
                EXPECT_EQ(e.mColor, 0xAAAAAA);
                EXPECT_TRUE(e.mDuration >= 15 && e.mDuration <= 36) << e.mDuration;
                break;
            default:
                EXPECT_TRUE(e.mColor == 0x404040 || e.mColor == 0x808080 || e.mColor == 0xF0F0F0);
                EXPECT_TRUE(e.mVariant == 0 || e.mVariant == 1);
                EXPECT_TRUE(e.mParam >= 0 && e.mParam < 16);
                // Flecks can live longest, up to 38 ticks, so the 40 updates below outlast all
                // three kinds.
                EXPECT_TRUE(e.mDuration >= 21 && e.mDuration <= 38) << e.mDuration;
                break;
            }
        }
    }
    // All within 40 ticks.
    for (int i = 0; i < 40; ++i)
        mgr.Update(false);
    EXPECT_TRUE(mgr.mLists[3].empty());
    EXPECT_TRUE(mgr.mLists[4].empty());
}

TEST_F(LauncherEffectsTest, CannonBlastNeedsABoard)
{
    EffectMgr mgr;
    const MTRand before = gCommonMTRand;
    // With no board host alive the call must return before touching the generator, not merely add
    // nothing.
    mgr.AddCannonBlast(300, 40, 0);
    EXPECT_TRUE(mgr.mLists[3].empty());
    MTRand copy = before;
    EXPECT_EQ(copy.Next(), Rand()) << "no draws";
}

TEST_F(LauncherEffectsTest, SameSeedSameEffectsByteForByte)
{
    FakeBoardHost board;
    std::vector<std::vector<uint8_t>> runs;
    for (int run = 0; run < 2; ++run)
    {
        // Seeded anew for each run, as the first run has moved the generator on.
        gCommonMTRand.SRand(2024);
        EffectMgr mgr;
        mgr.AddCannonBlast(412.5f, 37.25f, 0.3f);
        mgr.AddBubble(100, 500);
        for (int i = 0; i < 5; ++i)
            mgr.Update(false);
        // Comparing the saved bytes covers every field that is written, including any left without
        // a set value.
        runs.push_back(WriteBytes(87, [&](DataSync& s) { mgr.SyncState(s); }));
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Guards against two equal but nearly empty streams: 54 blast effects at 20 bytes each are
    // 1080.
    EXPECT_GT(runs[0].size(), 54u * 20);
}

TEST_F(LauncherEffectsTest, BubblesRiseUntilTheyLeaveTheBoard)
{
    gCommonMTRand.SRand(7);
    EffectMgr mgr;
    int sizes[4] = {};
    for (int i = 0; i < 400; ++i)
    {
        Effect* b = mgr.AddBubble(100, 300);
        EXPECT_EQ(b->mType, EffectType::Bubble);
        EXPECT_EQ(b->mPriority, 0);
        // No fixed life: a bubble ends by rising out of the board, as the second half of this test
        // shows.
        EXPECT_EQ(b->mDuration, 0);
        EXPECT_TRUE(b->mVelY <= -0.67f && b->mVelY >= -1.07f) << b->mVelY;
        ASSERT_TRUE(b->mSize >= 0 && b->mSize < 4);
        ++sizes[b->mSize];
    }
    // The largest needs two threes in a row: about one in sixteen.
    for (int s = 0; s < 3; ++s)
        EXPECT_GT(sizes[s], 2 * sizes[3]);
    EXPECT_GT(sizes[3], 0);

    mgr.Clear();
    Effect* b = mgr.AddBubble(100, -15);
    // Replaces the random rising speed, so that the number of updates is exact.
    b->mVelY = -1;
    int updates = 0;
    // The limit ends the loop if the bubble is never removed.
    while (!mgr.mLists[1].empty() && updates < 1000)
    {
        mgr.Update(false);
        ++updates;
    }
    // Above y -20 after 6 moves; its next kind update ends it one update later.
    EXPECT_EQ(updates, 8);
}

class EffectDrawTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        // The order here must match the indices in TearDown, or the globals come back swapped.
        mSaved = {IMAGE_CIRCLE,  IMAGE_SPARKLE, IMAGE_FIREBALLFIRE, IMAGE_STREAK,
                  IMAGE_BUBBLES, IMAGE_SMOKE,   IMAGE_FLECK,        IMAGE_EMBER};
        // Four columns and two rows give cels of 16 by 32 pixels; one image serves all eight
        // globals.
        MakeTestImage(mImage, 64, 64, 4, 2);
        IMAGE_CIRCLE = IMAGE_SPARKLE = IMAGE_FIREBALLFIRE = IMAGE_STREAK = IMAGE_BUBBLES = IMAGE_SMOKE =
            IMAGE_FLECK = IMAGE_EMBER = &mImage;
        gPhysicalDisplayHeight = 768;
    }
    // The globals point at a member of this fixture, so they must be restored before it is
    // destroyed.
    void TearDown() override
    {
        IMAGE_CIRCLE = mSaved[0];
        IMAGE_SPARKLE = mSaved[1];
        IMAGE_FIREBALLFIRE = mSaved[2];
        IMAGE_STREAK = mSaved[3];
        IMAGE_BUBBLES = mSaved[4];
        IMAGE_SMOKE = mSaved[5];
        IMAGE_FLECK = mSaved[6];
        IMAGE_EMBER = mSaved[7];
        RecordingFixture::TearDown();
    }

    Image mImage;
    std::vector<Image*> mSaved;
    GeneratorScope mScope;
};

TEST_F(EffectDrawTest, ExplosionIsARedDiscThatFades)
{
    // Made again as a single cel, so the disc uses the whole image.
    MakeTestImage(mImage, 64, 64);
    Effect e;
    e.mType = EffectType::Explosion;
    e.mX = 400;
    e.mY = 300;
    e.mSize = 80;
    const std::vector<BatchVert> verts = DrawOne(e);
    ASSERT_EQ(verts.size(), 6u);
    // The height of 768 makes a board unit 768/600 = 1.28 pixels: 400 becomes 512 and the radius
    // 80 becomes 102.4. The left edge 409.6 and the width 204.8 are both cut down to whole pixels,
    // giving 409 and 204.
    const Box box = BoundsOf(verts, 0, verts.size());
    // Radius 102.4 around (512, 384), stretched into whole pixels.
    EXPECT_EQ(box.mLeft, 409);
    EXPECT_EQ(box.mTop, 281);
    EXPECT_EQ(box.mRight, 409 + 204);
    EXPECT_EQ(box.mBottom, 281 + 204);
    EXPECT_EQ(verts[0].mColour, PremultiplyColor(Color(255, 0, 0, 150)));

    // Halfway through its 100 ticks the alpha has fallen evenly from 150 to 75.
    e.mUpdateCnt = 50;
    EXPECT_EQ(DrawOne(e)[0].mColour, PremultiplyColor(Color(255, 0, 0, 75)));
    e.mUpdateCnt = 100;
    const std::vector<BatchVert> last = DrawOne(e);
    // At the very end, drawing nothing and drawing fully transparent are equally acceptable.
    EXPECT_TRUE(last.empty() || last[0].mColour == 0u);
}

TEST_F(EffectDrawTest, StreakColourAndFade)
{
    struct Case
    {
        int mVariant;
        int mAge;
        int mRgb;
        int mAlpha;
    };
    // All cases live 25 ticks. At age 17 the plain streak has 8 left, so 8 x 255 / 10 = 204;
    // variant 3 at age 10 has 15 left, so 191, and at age 4 its 21 left are still outside the
    // fade. The plain variant ignores the effect's own colour.
    const Case cases[] = {
        {0, 10, 0xFF9944, 255},           // plain: orange, full until its last ten ticks
        {0, 17, 0xFF9944, 8 * 255 / 10},  // 8 ticks left of 10
        {3, 10, 0x123456, 255 * 15 / 20}, // own colour, long fade: 15 ticks left of 20
        {3, 4, 0x123456, 255},
    };
    for (const Case& c : cases)
    {
        Effect e;
        e.mType = EffectType::Streak;
        e.mVariant = c.mVariant;
        e.mColor = 0x123456;
        e.mDuration = 25;
        e.mUpdateCnt = c.mAge;
        e.mVelY = 2;
        e.mX = 100;
        e.mY = 100;
        const std::vector<BatchVert> verts = DrawOne(e);
        ASSERT_FALSE(verts.empty());
        EXPECT_EQ(verts[0].mColour, PremultiplyColor(Color(c.mRgb, c.mAlpha))) << c.mVariant << " " << c.mAge;
    }
}

TEST_F(EffectDrawTest, EveryKindRestoresTheContext)
{
    const EffectType kinds[] = {EffectType::Sparkle,     EffectType::SparkleFever,  EffectType::FireballFire,
                                EffectType::Bubble,      EffectType::Smoke,         EffectType::Fleck,
                                EffectType::FlameTrail,  EffectType::FireballEmber, EffectType(3),
                                EffectType::ExtremeFever};
    for (EffectType kind : kinds)
    {
        Effect e;
        e.mType = kind;
        e.mX = 200;
        e.mY = 200;
        // Age 3 of 50 keeps the effect well inside its life, so an empty result is due to its
        // kind.
        e.mDuration = 50;
        e.mVariant = 1;
        e.mSize = 1;
        e.mParam = 200;
        e.mColor = 0x336699;
        e.mUpdateCnt = 3;
        const std::vector<BatchVert> verts = DrawOne(e);
        // These four kinds must leave the batch empty, among them the value 3, given here by
        // number.
        const bool draws = kind != EffectType::SparkleFever && kind != EffectType::FlameTrail &&
                           kind != EffectType(3) && kind != EffectType::ExtremeFever;
        EXPECT_EQ(!verts.empty(), draws) << static_cast<int>(kind);
    }
}

TEST_F(EffectDrawTest, BubbleDrawsItsCelAtItsPoint)
{
    Effect e;
    e.mType = EffectType::Bubble;
    e.mSize = 3; // fourth cel: column 3 of row 0
    e.mX = 100;
    e.mY = 200;
    e.mUpdateCnt = 1; // no wobble
    const std::vector<BatchVert> verts = DrawOne(e);
    ASSERT_EQ(verts.size(), 6u);
    const Box box = BoundsOf(verts, 0, verts.size());
    // The point lands at 100 x 1.28 = 128 and 200 x 1.28 = 256. The cel is centred there at its
    // own size, 16 by 32, so half of each is taken off; only the position is scaled.
    EXPECT_EQ(box.mLeft, 128 - 8);
    EXPECT_EQ(box.mTop, 256 - 16);
    EXPECT_FLOAT_EQ(std::min({verts[0].mU, verts[1].mU, verts[2].mU}), 0.75f);
}

TEST_F(EffectDrawTest, ManagerDrawsOnlyStartedEffectsOfExistingLayers)
{
    EffectMgr mgr;
    mgr.AddEffect(EffectType::Explosion, 100, 100, 3, false)->mSize = 10;
    // Still waiting at -1, so it must add nothing to the six vertices of the first explosion.
    mgr.AddEffect(EffectType::Explosion, 100, 100, 3, false)->mUpdateCnt = -1;
    Graphics g;
    VertexCount = 0;
    // There is no layer 7; the call has to return without reading past the lists.
    mgr.Draw(&g, 7);
    EXPECT_EQ(VertexCount, 0);
    mgr.Draw(&g, 3);
    EXPECT_EQ(VertexCount, 6);
}

} // namespace
} // namespace Veze::Test
