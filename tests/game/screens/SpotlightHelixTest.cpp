// The progress page's searching spotlight (search, slowing, glide, rest, fade-out) and the helix
// of particles over the trophy hole, on a fixed seed and the recording GL.
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"
#include "game/screens/HelixEffect.h"
#include "game/screens/SpotlightEffect.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/kit/UiKitFixture.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;

// The update that leaves the state is counted too, so a caller that wants a state's full length
// adds 1 for the update that entered it and whose successor this loop starts with. The cap of 2000
// turns a state that does not end into a wrong count instead of a hang.
int RunWhile(SpotlightEffect& light, SpotlightEffect::EState state)
{
    int steps = 0;
    while (light.mState == state && steps < 2000)
    {
        light.Update();
        ++steps;
    }
    return steps;
}

TEST(SpotlightEffectTest, SearchesItsMinimumAndWhileNearTheTargetThenSlowsSeeksAndRests)
{
    // Far above the search path, and at the path's centre, which the light keeps passing near.
    const VezeVector2 targets[] = {{512, -400}, {512, 491}};
    for (unsigned seed : {1u, 7u, 42u})
    {
        for (const VezeVector2& target : targets)
        {
            SCOPED_TRACE(testing::Message() << seed << " " << target.y);
            SeedVisualRandom(seed);
            SpotlightEffect light;
            light.Start(target);
            EXPECT_EQ(light.mState, SpotlightEffect::STATE_SEARCH);
            // Read after Start, since the minimum depends on the seed; the two bounds hold it to
            // 170 to 194 updates.
            const int minimum = light.mMinSearchTicks;
            EXPECT_GE(minimum, 170);
            EXPECT_LE(minimum, 194);
            int searched = 0;
            while (light.mState == SpotlightEffect::STATE_SEARCH && searched < 5000)
            {
                // Taken before the update, so the distance check covers just those updates that
                // began with the minimum already served and still went on searching.
                const bool pastMinimum = light.mTotalTicks >= minimum;
                light.Update();
                ++searched;
                if (pastMinimum && light.mState == SpotlightEffect::STATE_SEARCH)
                {
                    EXPECT_LE((target - light.mPos).Magnitude(), 200.0f) << "searching on only while near";
                }
            }
            EXPECT_GT(searched, minimum);
            EXPECT_GT((target - light.mPos).Magnitude(), 200.0f);
            if (target.y < 0)
            {
                // With a minimum of 170 the search lasts 171 updates: the far target gives no
                // reason to prolong it, so the first update that finds the minimum served ends it.
                EXPECT_EQ(searched, minimum + 1) << "far away: the glide starts right after the minimum";
            }
            // Steps counted from the one that began the state.
            EXPECT_EQ(1 + RunWhile(light, SpotlightEffect::STATE_SLOWING), 32);
            // The update that ended the slowing began the glide, so 100 more updates make 101.
            EXPECT_EQ(1 + RunWhile(light, SpotlightEffect::STATE_SEEK), 101)
                << "rests on the 101st glide step";
            EXPECT_TRUE(light.IsPaused());
        }
    }
}

TEST(SpotlightEffectTest, AGlideFromRestPassesSevenTenthsAfter71StepsAndEightTenthsAfter81)
{
    SeedVisualRandom(3);
    SpotlightEffect light;
    light.Start({512, -400});
    RunWhile(light, SpotlightEffect::STATE_SEARCH);
    RunWhile(light, SpotlightEffect::STATE_SLOWING);
    RunWhile(light, SpotlightEffect::STATE_SEEK);
    ASSERT_TRUE(light.IsPaused());

    const VezeVector2 from = light.mPos;
    light.Seek({from.x + 300, from.y});
    EXPECT_EQ(light.mState, SpotlightEffect::STATE_SEEK) << "no search from rest";
    // The fraction is compared on both sides of its threshold, so a glide that is one update
    // faster or slower fails.
    const std::pair<int, bool> marks[] = {{70, false}, {71, true}};
    int done = 0;
    for (auto [steps, past] : marks)
    {
        // The counter carries over from mark to mark: the second mark runs one more update, not 71
        // from the start.
        for (; done < steps; ++done)
            light.Update();
        EXPECT_EQ(light.GetSpotlightSeekPct() > 0.7f, past) << steps;
    }
    for (; done < 80; ++done)
        light.Update();
    EXPECT_FALSE(light.GetSpotlightSeekPct() > 0.8f);
    light.Update();
    EXPECT_TRUE(light.GetSpotlightSeekPct() > 0.8f);
    // The position arrives ahead of the fraction: after 81 updates the fraction has just passed
    // 0.8, while x is already within a point of its end.
    EXPECT_NEAR(light.mPos.x, from.x + 300, 1.0f) << "a 300-point glide ends within its 0.3 s";

    // A glide to where the light is keeps it there.
    const VezeVector2 here = light.mPos;
    light.Seek(here);
    for (int i = 0; i < 120; ++i)
    {
        // Compared after each update, not just at the end, so a jump away and back would show.
        light.Update();
        EXPECT_EQ(light.mPos, here);
    }
    EXPECT_TRUE(light.IsPaused());
}

class SpotlightDrawTest : public VT::RecordingFixture
{
protected:
    SpotlightDrawTest()
    {
        VT::MakeTestImage(mLight, 256, 256);
        mLight.mTexture = 60;
        IMAGE_TR_VOVOZE_SPOTLIGHT = &mLight;
    }
    // The global points at this fixture's own image, so it is cleared before that image goes.
    ~SpotlightDrawTest() override { IMAGE_TR_VOVOZE_SPOTLIGHT = nullptr; }

    size_t QuadsDrawn(SpotlightEffect& light)
    {
        // Clearing first makes the count that of this one draw; without it the quads of earlier
        // draws would add up.
        mGL.ClearRecord();
        Graphics g;
        light.Draw(&g);
        return VT::DrawnQuads(mGL).size();
    }

    Image mLight;
};

TEST_F(SpotlightDrawTest, DarknessAroundTheLightUntilTheFadeOutHasRunHalfASecond)
{
    SpotlightEffect light;
    EXPECT_EQ(QuadsDrawn(light), 0u) << "off";
    light.Start({512, -400});
    // 60 updates are well below the shortest search of 170, so the light is still searching when
    // Finish comes.
    for (int i = 0; i < 60; ++i)
        light.Update();
    EXPECT_GT(QuadsDrawn(light), 0u) << "dark bands and the light";
    light.Finish();
    EXPECT_GT(QuadsDrawn(light), 0u) << "the fade-out starts dark";
    for (int i = 0; i < 50; ++i)
        light.Update();
    EXPECT_EQ(light.mStateTicks, 50);
    EXPECT_EQ(QuadsDrawn(light), 0u);
    // Further updates after the fade-out must not bring the darkness back.
    for (int i = 0; i < 30; ++i)
        light.Update();
    EXPECT_EQ(QuadsDrawn(light), 0u);
}

TEST(HelixEffectTest, ParticlesAreBornOnlyWhileActiveAndAllGoWithin150Steps)
{
    SeedVisualRandom(5);
    HelixEffect helix;
    for (int i = 0; i < 300; ++i)
        helix.Update(false);
    EXPECT_TRUE(helix.mParticles.empty());
    for (int i = 0; i < 100; ++i)
        helix.Update(true);
    ASSERT_FALSE(helix.mParticles.empty());
    for (const HelixEffect::ParticleInfo& p : helix.mParticles)
    {
        EXPECT_GE(p.mLife, 100);
        // Lives stay below 150, which is why the 150 inactive updates at the end are enough even
        // for a particle born in the last active one.
        EXPECT_LT(p.mLife, 150);
        EXPECT_LT(p.mOffset, 100);
    }
    for (int i = 0; i < 150; ++i)
        helix.Update(false);
    EXPECT_TRUE(helix.mParticles.empty());
}

TEST(HelixEffectTest, ATrailPointBelongsToTheFrontOrTheBackHalfByItsPhase)
{
    HelixEffect::ParticleInfo p;
    p.mPeriod = 100;
    // In these cases t depends on the sum of offset and age: it starts at 1 and falls by about
    // 0.01515 per unit. 0 + 40 gives 1 - 0.606 = 0.394, and 50 + 30 gives 1 - 1.212 = -0.21. The
    // values 1 and 2 of k are the front half, 0 and 3 the back.
    const struct
    {
        int mOffset;
        float mAge;
        bool mFront;
    } cases[] = {
        {0, 0, true},    // t = 1: k = 2
        {0, 20, true},   // t = 0.697: k = 1
        {0, 40, false},  // t = 0.394: k = 0
        {50, 0, false},  // t = 0.242: k = 0
        {50, 30, false}, // t = -0.21: k = 3
    };
    for (const auto& c : cases)
    {
        p.mOffset = c.mOffset;
        EXPECT_EQ(HelixEffect::IsFrontPoint(p, c.mAge), c.mFront) << c.mOffset << " " << c.mAge;
    }
}

} // namespace
} // namespace Veze
