/*
 * Checks parameterised easing curves and the way a keyed track picks and blends a pair of keys.
 * Each sample is compared with a hand-computed value, including ticks outside the keys and ticks
 * that go backwards.
 */
#include "framework/util/KeyInterpolator.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(EaseFunctionTest, CurvesOfTheParameters)
{
    struct Case
    {
        EaseFunction ease;
        float t;
        float expected;
    };
    // With (0, 0, 0.5, 0.5) the first half follows 2t² and the second mirrors it: 0.75 gives 1 - 2
    // * 0.25² = 0.875.
    const Case cases[] = {
        {EaseFunction(1, 1, 0.5f, 0.5f), 0.3f, 0.3f}, {EaseFunction(0, 1, 1, 1), 0.5f, 0.25f},
        {EaseFunction(1, 0, 0, 0), 0.5f, 0.75f},      {EaseFunction(0, 0, 0.5f, 0.5f), 0.25f, 0.125f},
        {EaseFunction(0, 0, 0.5f, 0.5f), 0.5f, 0.5f}, {EaseFunction(0, 0, 0.5f, 0.5f), 0.75f, 0.875f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.ease(c.t), c.expected, 1e-6f) << c.t;
}

TEST(KeyInterpolatorTest, TwoEasedKeysEaseInAndOutAndHoldOutsideThem)
{
    KeyInterpolator<float> track;
    track.SetKey(0, 0.0f, true, true);
    track.SetKey(300, 90.0f, true, true);
    EXPECT_EQ(track.LastTick(), 300);
    const std::pair<float, float> cases[] = {{0, 0},    {75, 11.25f}, {150, 45},
                                             {300, 90}, {1000, 90},   {-10, 0}};
    for (const auto& [time, value] : cases)
        EXPECT_NEAR(track(time), value, 1e-4f) << time;
    // Walking back after a later evaluation sets the curve up again for the first pair.
    EXPECT_NEAR(track(200), 70.0f, 1e-4f);
    EXPECT_NEAR(track(50), 5.0f, 1e-4f);
}

TEST(KeyInterpolatorTest, AKeyWithoutLerpIsAStepAndSetKeyReplaces)
{
    KeyInterpolator<float> track;
    EXPECT_EQ(track.LastTick(), 0);
    EXPECT_EQ(track(5), 0.0f);
    track.SetKey(0, 1.0f, false, true);
    // The last argument of the later key decides how the span before it behaves, so tick 99 still
    // reads 1 although the key at 0 allows blending.
    track.SetKey(100, 5.0f, false, false);
    EXPECT_EQ(track(99), 1.0f);
    EXPECT_EQ(track(100), 5.0f);
    track.SetKey(100, 3.0f, false, true);
    EXPECT_EQ(track.LastTick(), 100);
    // The replacement at tick 100 blends, so halfway between 1 and 3 is 2.
    EXPECT_NEAR(track(50), 2.0f, 1e-5f);
}

} // namespace
} // namespace Veze
