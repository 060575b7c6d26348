#include "framework/util/TickCount.h"
#include "framework/util/Log.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze::Win32Emulation
{
namespace
{

double gNow = 0;
double FakeNow()
{
    return gNow;
}

class TickCountTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gNow = 1000.0;
        SetAbsoluteTimeSource(&FakeNow);
        SetGenesis();
    }
    void TearDown() override
    {
        SetAbsoluteTimeSource(nullptr);
        SetGenesis();
    }
};

TEST_F(TickCountTest, CountsMillisecondsSinceTheGenesis)
{
    const struct
    {
        double elapsed;
        uint32_t ticks;
    } cases[] = {
        {0.0, 0},
        {0.0019, 1}, // the fraction is dropped
        {1.5, 1500},
        {-2.0, 0}, // the clock went back
        {4294967.294, 4294967294u},
        {4294967.2955, 4294967295u},
        {1e9, 4294967295u}, // the count stops at the top of the range
    };
    for (const auto& c : cases)
    {
        gNow = 1000.0 + c.elapsed;
        EXPECT_EQ(GetTickCount(), c.ticks) << c.elapsed;
    }
}

TEST_F(TickCountTest, SetGenesisRestartsFromZero)
{
    gNow += 5.0;
    const uint32_t before = GetTickCount();
    SetGenesis();
    const uint32_t after = GetTickCount();
    EXPECT_EQ(before, 5000u);
    EXPECT_EQ(after, 0u);
    gNow += 0.25;
    EXPECT_EQ(GetTickCount() - before, static_cast<uint32_t>(250 - 5000)); // wraps across a restart
}

TEST(TickCountRealClockTest, RunsForwardFromTheGenesis)
{
    SetGenesis();
    const uint32_t first = GetTickCount();
    EXPECT_LE(first, GetTickCount());
    EXPECT_LT(first, 1000u);
}

TEST(OutputDebugStringTest, WritesOneDebugLineOfTheLogPerText)
{
    struct Case
    {
        const char* mText;
        std::vector<std::string> mLines;
    };
    const Case cases[] = {
        {nullptr, {}},
        {"", {""}},
        {"level loaded", {"level loaded"}},
        {"50% done", {"50% done"}}, // not a format
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> lines;
        SetLogSink(
            [&](LogLevel level, const std::string& component, const std::string& text)
            {
                EXPECT_EQ(level, LogLevel::Debug);
                EXPECT_EQ(component, "app");
                lines.push_back(text);
            });
        OutputDebugStringA(c.mText);
        Veze::Test::InstallStdoutLogSink();
        EXPECT_EQ(lines, c.mLines) << (c.mText != nullptr ? c.mText : "(null)");
    }
}

} // namespace
} // namespace Veze::Win32Emulation
