#include "framework/util/Log.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze
{
namespace
{

TEST(LogTest, TheEnvironmentWordChoosesTheLowestLevelWritten)
{
    struct Case
    {
        const char* mValue;
        LogLevel mLevel;
    };
    const Case cases[] = {
        {nullptr, LogLevel::Error}, {"", LogLevel::Error},       {"0", LogLevel::Off},
        {"off", LogLevel::Off},     {"1", LogLevel::Debug},      {"DEBUG", LogLevel::Debug},
        {"info", LogLevel::Info},   {"warning", LogLevel::Warning}, {"error", LogLevel::Error},
        {"verbose", LogLevel::Debug},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLogLevel(c.mValue), c.mLevel) << (c.mValue != nullptr ? c.mValue : "(unset)");
}

TEST(LogTest, LinesReachTheSinkWithLevelAndComponentAndFormattedText)
{
    struct Line
    {
        LogLevel mLevel;
        std::string mComponent;
        std::string mText;
    };
    std::vector<Line> lines;
    SetLogSink([&](LogLevel level, const std::string& component, const std::string& text) {
        lines.push_back({level, component, text});
    });
    Log(LogLevel::Warning, "sound", "queue full");
    LogFormat(LogLevel::Debug, "game", "track %d of %s", 3, "bank A");
    LogFormat(LogLevel::Error, "host", "%s", std::string(5000, 'x').c_str());
    Log(LogLevel::Debug, "app", "level loaded");
    Veze::Test::InstallStdoutLogSink();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].mLevel, LogLevel::Warning);
    EXPECT_EQ(lines[0].mComponent, "sound");
    EXPECT_EQ(lines[1].mText, "track 3 of bank A");
    EXPECT_EQ(lines[2].mText.size(), 5000u) << "a long line is written whole";
    EXPECT_EQ(lines[3].mLevel, LogLevel::Debug);
    EXPECT_EQ(lines[3].mText, "level loaded");
}

TEST(LogTest, WithoutASinkNothingReachesStandardOutput)
{
    SetLogSink({});
    testing::internal::CaptureStdout();
    Log(LogLevel::Error, "game", "could not write");
    Log(LogLevel::Debug, "app", "level loaded");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    Veze::Test::InstallStdoutLogSink();
}

} // namespace
} // namespace Veze
