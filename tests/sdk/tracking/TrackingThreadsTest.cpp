// The tracking facade called on two threads at once, as the game's start-up thread switches
// tracking on while the main thread logs the launch's event: each call refreshes the list of
// implementations that the other may be walking. The ThreadSanitizer build runs it too.
#include "tests/sdk/tracking/TrackingFixture.h"

#include <atomic>
#include <thread>

namespace Dudeza::Test
{
namespace
{

TEST_F(TrackingFixture, TheFacadeIsCalledFromTwoThreadsAtOnce)
{
    Launch();
    auto tracking = DudezaTracking::getComponent();
    ASSERT_NE(tracking, nullptr);
    std::atomic<bool> go{false};
    const auto walk = [&]
    {
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < 5000; ++i)
        {
            tracking->enable();
            tracking->clearCustomSessionData();
        }
    };
    std::thread other(walk);
    go = true;
    walk();
    other.join();
    EXPECT_EQ(tracking->trackingComponents().size(), 2u);
}

} // namespace
} // namespace Dudeza::Test
