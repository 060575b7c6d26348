// Helper programs started without waiting: the call returns while the child still runs (here the
// child waits for a file the test writes only afterwards), and a missing program is reported.
#include "framework/platform/host/DetachedProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace Veze
{
namespace
{

TEST(DetachedProcess, ReturnsWhileTheChildRuns)
{
    Veze::Test::TempDir dir{"detached"};
    const std::string gate = dir.File("gate");
    const std::string done = dir.File("done");
    ASSERT_TRUE(SpawnDetached(
        {"sh", "-c", "while [ ! -e \"$1\" ]; do sleep 0.01; done; : > \"$2\"", "sh", gate, done}));
    EXPECT_FALSE(std::filesystem::exists(done));
    Veze::Test::WriteFile(gate, "");
    while (!std::filesystem::exists(done))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    EXPECT_FALSE(SpawnDetached({"no-such-program-of-daraduvov"}));
    EXPECT_FALSE(SpawnDetached({}));
}

} // namespace
} // namespace Veze
