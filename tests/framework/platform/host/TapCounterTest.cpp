// Tap counts of a touch screen's fingers: a quick second tap at the same place counts 2, and a
// pause, a distance, a drag or another place starts again at 1.
#include "framework/platform/host/TapCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze
{
namespace
{

struct Tap
{
    float mX;
    float mY;
    double mDown;
    double mUp;
    float mUpX; // where the finger leaves the screen, from (mX, mY)
};

TEST(TapCounterTest, QuickTapsAtOnePlaceCountOnAndAnythingElseStartsAgain)
{
    const struct
    {
        const char* mName;
        std::vector<Tap> mTaps;
        std::vector<int> mCounts;
    } cases[] = {
        {"double tap", {{100, 100, 0.0, 0.1, 0}, {104, 98, 0.4, 0.5, 0}}, {1, 2}},
        {"triple tap",
         {{100, 100, 0.0, 0.1, 0}, {100, 100, 0.3, 0.4, 0}, {100, 100, 0.6, 0.7, 0}},
         {1, 2, 3}},
        {"too slow", {{100, 100, 0.0, 0.1, 0}, {100, 100, 0.7, 0.8, 0}}, {1, 1}},
        {"too far", {{100, 100, 0.0, 0.1, 0}, {140, 100, 0.2, 0.3, 0}}, {1, 1}},
        {"after a drag", {{100, 100, 0.0, 0.1, 80}, {180, 100, 0.2, 0.3, 0}}, {1, 1}},
    };
    for (const auto& c : cases)
    {
        TapCounter counter;
        std::vector<int> counts;
        for (const Tap& tap : c.mTaps)
        {
            const int count = counter.Began(1, tap.mX, tap.mY, tap.mDown);
            EXPECT_EQ(counter.Moved(1, tap.mX + tap.mUpX, tap.mY), count) << c.mName;
            EXPECT_EQ(counter.Ended(1, tap.mX + tap.mUpX, tap.mY, tap.mUp), count) << c.mName;
            counts.push_back(count);
        }
        EXPECT_EQ(counts, c.mCounts) << c.mName;
    }
}

} // namespace
} // namespace Veze
