/*
 * Checks easing curves and keyed float tracks by comparing sampled values with results worked out
 * by hand. The curves are tested alone first, then through tracks that scale the eased fraction
 * between two key values. Evaluation order matters in the cases, because a track is also asked for
 * earlier ticks after later ones.
 */
#include "framework/util/KeyInterpolator.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(EaseFunctionTest, NamedCurvesAndTheEasedPair)
{
    for (float t : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f})
    {
        EXPECT_NEAR(EaseNone(t), t, 1e-6) << t;
        EXPECT_NEAR(EaseInOut(t), t, 1e-6) << t;
    }
    EXPECT_NEAR(EaseIn(0.5f), 0.25f, 1e-6);
    EXPECT_NEAR(EaseOut(0.5f), 0.75f, 1e-6);
    const EaseFunction eased(0, 0, 0.5f, 0.5f);
    EXPECT_NEAR(eased(0.25f), 0.125f, 1e-6);
    EXPECT_NEAR(eased(0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(eased(0.75f), 0.875f, 1e-6);
    EXPECT_NEAR(eased(1.0f), 1.0f, 1e-6);
}

TEST(KeyInterpolatorTest, EasedTrackBetweenTwoKeys)
{
    KeyInterpolator<float> track;
    track.SetKey(0, 0.0f, true, true);
    track.SetKey(300, 90.0f, true, true);
    EXPECT_EQ(track.LastTick(), 300);
    // Tick 75 is a quarter of the way, where the curve gives 0.125, so the value is 0.125 * 90 =
    // 11.25. It is repeated last to show that sampling past both ends leaves no trace.
    const float cases[][2] = {{0, 0}, {75, 11.25f}, {150, 45}, {300, 90}, {1000, 90}, {-10, 0}, {75, 11.25f}};
    for (const auto& c : cases)
        EXPECT_NEAR(track(c[0]), c[1], 1e-4) << c[0];
}

TEST(KeyInterpolatorTest, StepsKeysReplacementAndWalkingBack)
{
    KeyInterpolator<float> track;
    EXPECT_EQ(track.LastTick(), 0);
    EXPECT_EQ(track(5), 0.0f) << "no keys: the default value";
    track.SetKey(0, 1.0f, false, true);
    track.SetKey(100, 2.0f, false, false);
    track.SetKey(200, 4.0f, false, true);
    EXPECT_EQ(track(99), 1.0f) << "a step holds the previous value";
    EXPECT_EQ(track(100), 2.0f);
    EXPECT_NEAR(track(150), 3.0f, 1e-6);
    EXPECT_EQ(track(50), 1.0f) << "walked back to the first pair";
    track.SetKey(200, 8.0f, true, true);
    EXPECT_EQ(track.mKeys.size(), 3u);
    EXPECT_EQ(track(250), 8.0f);
    EXPECT_NEAR(track(100), 2.0f, 1e-6);
}

} // namespace
} // namespace Veze
