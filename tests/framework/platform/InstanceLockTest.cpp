#include "framework/platform/host/InstanceLock.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

    // Nor is a link in the lock file's place followed: the file it names is neither made nor locked.
    std::filesystem::create_symlink(dir.File("elsewhere.lock"), dir.File("link.lock"));
    EXPECT_EQ(InstanceLock().Acquire(dir.File("link.lock")), InstanceLock::Result::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(dir.File("elsewhere.lock")));
}

// A folder where the home's lock file belongs: the lock is taken in the runtime folder instead,
// a second copy is still refused, and the note says where.
TEST(InstanceLockTest, ALockFileThatCannotBeOpenedIsTakenElsewhere)
{
    Veze::Test::TempDir dir("lock");
    const std::string home = dir.File("home/");
    std::filesystem::create_directories(home + "daraduvov.lock");
    Veze::Test::TempDir runtime("runtime");
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("XDG_RUNTIME_DIR", runtime.File("").c_str(), 1);
    const std::string elsewhere = InstanceLock::FallbackPath(home);
    EXPECT_EQ(elsewhere.rfind(runtime.File(""), 0), 0u) << elsewhere;
    EXPECT_NE(elsewhere, InstanceLock::FallbackPath(dir.File("other/")));

    InstanceLock first;
    std::string note;
    EXPECT_EQ(first.AcquireForFolder(home, &note), InstanceLock::Result::Held);
    EXPECT_EQ(note, "the lock file " + home + "daraduvov.lock cannot be opened (Is a directory); the lock is " +
                        elsewhere + " instead");
    InstanceLock second;
    EXPECT_EQ(second.AcquireForFolder(home, &note), InstanceLock::Result::HeldElsewhere);
    first.Release();

    // A whole home needs no note.
    std::filesystem::remove(home + "daraduvov.lock");
    EXPECT_EQ(second.AcquireForFolder(home, &note), InstanceLock::Result::Held);
    EXPECT_TRUE(note.empty());
    if (saved != nullptr)
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace Veze
