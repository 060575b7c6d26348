// Run loops on a stepped clock and the synchronous notification centre.
#include "framework/platform/NotificationCenter.h"
#include "framework/platform/RunLoop.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(RunLoop, TimersFireInTimeOrderAndRepeatWithoutCatchingUp)
{
    double now = 10.0;
    RunLoop loop([&] { return now; });
    std::vector<std::string> fired;
    const uint64_t repeating = loop.ScheduleTimer(1.0, true, [&] { fired.push_back("tick"); });
    loop.ScheduleTimer(0.5, false, [&] { fired.push_back("once"); });
    loop.Perform([&] { fired.push_back("call"); });

    // Neither timer is due yet at 10.0, so the one counted is the queued call.
    EXPECT_EQ(loop.RunDue(), 1);
    now = 11.0;
    loop.RunDue();
    // Due times decide the order: 10.5 comes before 11.0, although the repeating timer was
    // scheduled first.
    EXPECT_EQ(fired, (std::vector<std::string>{"call", "once", "tick"}));

    // A late repeating timer fires once and moves on from now.
    now = 15.5;
    loop.RunDue();
    EXPECT_EQ(fired.size(), 4u);
    // The tick due at 12.0 ran at 15.5, and the next is 15.5 + 1.0, not 13.0.
    EXPECT_DOUBLE_EQ(loop.NextFireTime(), 16.5);

    loop.InvalidateTimer(repeating);
    EXPECT_FALSE(loop.IsTimerValid(repeating));
    now = 100.0;
    EXPECT_EQ(loop.RunDue(), 0);
}

TEST(RunLoop, ATimerMayStopItself)
{
    double now = 0.0;
    RunLoop loop([&] { return now; });
    int count = 0;
    // Declared before the callback, which captures it by reference and reads the id assigned once
    // ScheduleTimer returns.
    uint64_t id = 0;
    id = loop.ScheduleTimer(1.0, true, [&] {
        if (++count == 2)
            loop.InvalidateTimer(id);
    });
    for (int i = 1; i <= 5; ++i)
    {
        now = i;
        loop.RunDue();
    }
    // It fires at 1 and 2, then stops itself from inside its callback; the passes at 3 to 5 add
    // nothing.
    EXPECT_EQ(count, 2);
}

TEST(NotificationCenter, DeliversInOrderAndHonoursRemovalDuringAPost)
{
    NotificationCenter center;
    std::vector<std::string> heard;
    uint64_t second = 0;
    center.AddObserver("n", [&](const Notification& n) {
        heard.push_back("first " + UserInfoString(n.mUserInfo, "k"));
        // The second observer is still registered when the post begins, yet removing it here keeps
        // it from hearing this same post.
        center.RemoveObserver(second);
    });
    second = center.AddObserver("n", [&](const Notification&) { heard.push_back("second"); });
    center.AddObserver("other", [&](const Notification&) { heard.push_back("other"); });

    center.Post("n", {{"k", std::string("v")}});
    EXPECT_EQ(heard, (std::vector<std::string>{"first v"}));
    // A value that is not a string reads as empty, not as "5".
    EXPECT_EQ(UserInfoString({{"k", 5}}, "k"), "");
}

} // namespace
} // namespace Veze
