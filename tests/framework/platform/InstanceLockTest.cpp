#include "framework/platform/host/InstanceLock.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Veze
{
namespace
{

// A second holder is refused while the first holds the lock, and gets it once the first lets go
// (as the kernel lets go of a process that ends, however it ends).
TEST(InstanceLockTest, OneHolderAtATime)
{
    Veze::Test::TempDir dir("lock");
    const std::string path = dir.File("data/daraduvov.lock");
    InstanceLock first;
    ASSERT_EQ(first.Acquire(path), InstanceLock::Result::Held);
    InstanceLock second;
    EXPECT_EQ(second.Acquire(path), InstanceLock::Result::HeldElsewhere);
    first.Release();
    EXPECT_EQ(second.Acquire(path), InstanceLock::Result::Held);

    // A lock file that cannot be made does not keep the game from starting.
    std::filesystem::create_directories(dir.File("folder"));
    EXPECT_EQ(InstanceLock().Acquire(dir.File("folder")), InstanceLock::Result::Unavailable);
}

} // namespace
} // namespace Veze
