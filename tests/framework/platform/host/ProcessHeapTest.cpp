// The process heap's set-up changes the allocator of the process that makes it, so each case runs
// in a child process of its own. Blocks the size of a large texture's storage, asked for on the
// main thread or another, come from the heap's span that carries the large-page advice; once the
// start is over, such blocks that go give their pages back even between blocks still in use.
#include "framework/platform/host/ProcessHeap.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Veze
{
namespace
{

// The name and the flags of the mapping that holds TARGET, from /proc/self/smaps; empty when
// none does.
struct Mapping
{
    std::string mName;
    std::string mFlags;
};

Mapping MappingOf(uintptr_t target)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    Mapping found;
    while (std::getline(smaps, line))
    {
        // A mapping's first line: "start-end perms offset device inode [name]".
        unsigned long long start = 0;
        unsigned long long end = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx", &start, &end) == 2)
        {
            inside = target >= start && target < end;
            std::istringstream fields(line);
            std::string field;
            found.mName.clear();
            for (int i = 0; fields >> field; ++i)
                if (i == 5)
                    found.mName = field;
        }
        else if (inside && line.rfind("VmFlags:", 0) == 0)
        {
            found.mFlags = line.substr(8) + " ";
            return found;
        }
    }
    return {};
}

// True when a block of a 1024 by 1024 texture's size lies in the advised heap.
bool LargeBlockInAdvisedHeap()
{
    void* block = std::malloc(size_t(4) << 20);
    const Mapping mapping = MappingOf(reinterpret_cast<uintptr_t>(block));
    std::free(block);
    return mapping.mName == "[heap]" && mapping.mFlags.find(" hg ") != std::string::npos;
}

// The process's resident anonymous memory in KB, from /proc/self/status.
long ResidentAnonymousKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return std::stol(line.substr(8));
    return -1;
}

class ProcessHeap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (kSanitizerHeap)
            GTEST_SKIP() << "a sanitizer build leaves the heap to the sanitizer's allocator";
        // A fresh process: the forked copy of this one would carry the heap it has grown.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(ProcessHeap, LargeBlocksOfEveryThreadComeFromTheAdvisedHeap)
{
    EXPECT_EXIT(
        {
            if (!PrepareProcessHeap())
                std::exit(1);
            if (!LargeBlockInAdvisedHeap())
                std::exit(2);
            bool otherThread = false;
            std::thread([&] { otherThread = LargeBlockInAdvisedHeap(); }).join();
            std::exit(otherThread ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ProcessHeap, AfterTheStartPagesOfBlocksThatGoBetweenBlocksInUseGoBack)
{
    EXPECT_EXIT(
        {
            if (!PrepareProcessHeap())
                std::exit(1);
            MapLargeBlocksApart();
            // The reserve goes, as it does in a running game at a block's return to the heap's
            // top (when exactly depends on the allocator's bins).
            malloc_trim(0);
            // Eight textures' storage, each followed by a small block that stays, so that none of
            // them borders the heap's top.
            constexpr size_t kBlock = size_t(4) << 20;
            std::vector<char*> blocks;
            std::vector<void*> kept;
            for (int i = 0; i < 8; ++i)
            {
                blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
                for (size_t at = 0; at < kBlock; at += 4096)
                    blocks.back()[at] = 1;
                kept.push_back(std::malloc(64));
            }
            const long touched = ResidentAnonymousKb();
            for (char* block : blocks)
                std::free(block);
            const long after = ResidentAnonymousKb();
            for (void* block : kept)
                std::free(block);
            // Most of the 32 MB is given back: what stays is within the margin the heap keeps
            // at its top (16 MB).
            std::exit(touched - after >= 16 * 1024 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Veze
