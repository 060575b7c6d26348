// The SDK's log: levels, the cache before the core, cutting, the configuration file and the
// size guard.
#include "tests/sdk/core/SdkFixture.h"

#include "framework/platform/host/NativeServices.h"

#include <filesystem>
#include <fstream>

namespace Dudeza::Test
{
namespace
{

// Writes lines to the log and reads them back from mConsole or from the log file. One test uses a
// log of its own that has no core yet; the others use the fixture's log after NewCore.
// DudezaLog.json takes effect when a core is made or configure is called, so a test writes it
// first. Time stands still unless a test moves mNow and runs the main run loop, which is how the
// size guard is reached.
class DudezaLogTest : public SdkFixture
{
protected:
    void WriteConfiguration(const std::string& json)
    {
        Veze::Test::WriteFile(mBundle.File("DudezaLog.json"), json);
    }
};

TEST_F(DudezaLogTest, LinesBeforeTheCoreWaitAndPassOnceWhatEverTheThreshold)
{
    DudezaLogImpl log;
    log.setConsoleSink([this](const std::string& line) { mConsole.push_back(line); });
    log.write(DUDEZA_LOG_DEBUG, "early %d", 1);
    EXPECT_EQ(CountConsole("early"), 0);

    DudezaBaseCore& core = NewCore();
    ASSERT_EQ(core.configuration(), DudezaConfigurationLive);
    log.connectToCore(&core);
    EXPECT_EQ(log.thresholdLevel(), DUDEZA_LOG_INFO);
    // The live configuration puts the threshold at INFO, which would drop a DEBUG line written
    // now; the one that waited is let through.
    EXPECT_EQ(CountConsole("DDZ_DEBUG> early 1"), 1);

    log.write(DUDEZA_LOG_DEBUG, "late");
    // Connecting again does not replay the waiting lines, and late was written after the first
    // connection, so the threshold dropped it.
    log.connectToCore(&core);
    EXPECT_EQ(CountConsole("late"), 0);
    EXPECT_EQ(CountConsole("early"), 1);
}

TEST_F(DudezaLogTest, PrefixesTitlesAndDroppedLines)
{
    NewCore();
    DudezaLogImpl& log = Log();
    log.setThresholdLevel(DUDEZA_LOG_INFO);
    mConsole.clear();
    // 700 has no name, so the prefix shows the number.
    log.write(700, "odd");
    log.writeTitle(DUDEZA_LOG_WARN, "Component", "Register module: %s", "x");
    log.writeObject(DUDEZA_LOG_ERROR, "DudezaBaseCore", "no title above verbose");
    log.write(DUDEZA_LOG_DEBUG, "dropped");
    // An empty format is dropped (the unused argument only keeps the format check quiet).
    const char* empty = "";
    log.write(DUDEZA_LOG_FATAL, empty, 0);
    ASSERT_EQ(mConsole.size(), 3u);
    EXPECT_EQ(mConsole[0], "DDZ(700)> odd");
    EXPECT_EQ(mConsole[1], "DDZ_WARN>Component> Register module: x");
    EXPECT_EQ(mConsole[2], "DDZ_ERROR> no title above verbose");

    log.setThresholdLevel(DUDEZA_LOG_VERBOSE);
    log.writeObject(DUDEZA_LOG_ERROR, "DudezaBaseCore", "titled");
    EXPECT_EQ(mConsole.back(), "DDZ_ERROR>DudezaBaseCore> titled");
}

TEST_F(DudezaLogTest, LongLinesAreCutAboveVerbose)
{
    WriteConfiguration(R"({"Level": "info"})");
    NewCore();
    DudezaLogImpl& log = Log();
    ASSERT_EQ(log.thresholdLevel(), DUDEZA_LOG_INFO);
    EXPECT_EQ(CountConsole("Default message size limit 1000"), 1);
    // With the prefix "DDZ_INFO> " the line is 1,200 characters.
    const std::string message(1190, 'x');
    log.write(DUDEZA_LOG_INFO, "%s", message.c_str());
    // The cut counts the prefix: its 10 characters and 990 of the message make 1,000, and the rest
    // is given as a count.
    EXPECT_EQ(mConsole.back(), std::string("DDZ_INFO> ") + std::string(990, 'x') + "... and 200 chars more");

    // At level 100 the cut is off, so all 1,200 characters come through.
    WriteConfiguration(R"({"Level": 100})");
    log.configure();
    log.write(DUDEZA_LOG_INFO, "%s", message.c_str());
    EXPECT_EQ(mConsole.back().size(), 1200u);
}

TEST_F(DudezaLogTest, LevelsFromTheConfiguration)
{
    struct Case
    {
        const char* json;
        int level;
    };
    // The name Warn is accepted with its capital, numbers are taken as they are, and an unknown
    // name or a missing entry falls back to 300, as a missing file does below.
    const Case cases[] = {
        {R"({"Level": "Warn"})", 400},
        {R"({"Level": 250})", 250},
        {R"({"Level": "loud"})", 300},
        {R"({})", 300},
    };
    NewCore();
    for (const Case& c : cases)
    {
        WriteConfiguration(c.json);
        Log().configure();
        EXPECT_EQ(Log().thresholdLevel(), c.level) << c.json;
    }
    std::filesystem::remove(mBundle.File("DudezaLog.json"));
    Log().configure();
    EXPECT_EQ(Log().thresholdLevel(), 300);
}

TEST_F(DudezaLogTest, TheSizeGuardEmptiesAnOversizedFile)
{
    WriteConfiguration(R"({"Level": "info", "File": "sdk.log", "MaxFileSize": 1, "FileCheckInterval": 60})");
    // A log left readable by everyone is made its owner's alone: the log may name ids.
    const std::string path = Veze::GetDocumentsDir() + "sdk.log";
    Veze::Test::WriteFile(path, "");
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    NewCore();
    DudezaLogImpl& log = Log();
    ASSERT_EQ(log.getLogFilePath(), path);
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
    // Twenty lines of more than 80 characters pass the limit of one kilobyte; the file is left to
    // grow until the guard's next check.
    for (int i = 0; i < 20; ++i)
        log.write(DUDEZA_LOG_INFO, "line %d %s", i, std::string(80, 'y').c_str());
    ASSERT_GT(std::filesystem::file_size(path), 1024u);

    // The guard works at intervals, so the test moves the clock by the configured 60 seconds and
    // runs the due work itself.
    mNow += 60.0;
    Veze::RunLoop::Main().RunDue();
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    log.write(DUDEZA_LOG_INFO, "after");

    // Configuring again with the same file keeps it open where it was.
    log.configure();
    log.write(DUDEZA_LOG_INFO, "again");
    const std::string text = Veze::Test::ReadFile(path);
    // The file starts with a line's opening bracket, so writing went on from the new beginning and
    // not from the old offset, which would have left zero bytes in front.
    EXPECT_EQ(text.front(), '[');
    EXPECT_LT(text.find("after"), text.find("again"));
    EXPECT_EQ(text.find("again"), text.size() - std::string("again\n").size());

    // Without a file name the file is let go and the guard stops.
    WriteConfiguration(R"({"Level": "info"})");
    log.configure();
    EXPECT_FALSE(log.getLogFilePath().has_value());
    EXPECT_EQ(CountConsole("DDZ LOG: Disable log to file since no filename provided"), 1);
}

} // namespace
} // namespace Dudeza::Test
