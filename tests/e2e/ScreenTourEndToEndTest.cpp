// The screen tour (scripts/screen-tour) played as the program plays it: each segment of
// scripts/tour/segments.txt from its home (a first start, or a prepared home copied to a fresh
// temporary one) over the generated bundle, through the game's own buttons; every state of the
// tour is pictured and checked (game/app/ScreenChecks.h), and a fault that the allowances do not
// name fails the test with its segment, state, widget and check.
#include "framework/app/ContentUpdater.h"
#include "game/app/ScreenChecks.h"
#include "services/content/ContentUpdateDriver.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace Veze::Test
{
namespace
{

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadSource(const std::string& relativePath)
{
    return ReadFile(SourceRoot() + "/" + relativePath);
}

struct Segment
{
    std::string mScript;
    // Empty for a first start.
    std::string mHome;
};

std::vector<Segment> ReadSegments()
{
    std::vector<Segment> segments;
    std::istringstream lines(ReadSource("scripts/tour/segments.txt"));
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        Segment segment;
        if (!(words >> segment.mScript) || segment.mScript[0] == '#')
            continue;
        words >> segment.mHome;
        if (segment.mHome == "-")
            segment.mHome.clear();
        segments.push_back(segment);
    }
    return segments;
}

TEST(ScreenTourEndToEndTest, EveryStateOfTheTourPassesItsChecks)
{
    std::vector<ScreenAllowance> allowances;
    std::string error;
    ASSERT_TRUE(ParseScreenAllowances(ReadSource("scripts/tour/allowances.txt"), &allowances, &error))
        << error;
    const std::vector<Segment> segments = ReadSegments();
    ASSERT_FALSE(segments.empty());

    // The pictures go beside the test's output, where a failure can be looked at, numbered as
    // one tour.
    const char* output = std::getenv("DARADUVOV_TEST_OUTPUT");
    const std::filesystem::path shots = std::string(output != nullptr ? output : ".") + "/screen-tour";
    std::error_code ec;
    std::filesystem::remove_all(shots, ec);
    std::filesystem::create_directories(shots, ec);
    int states = 0;
    // As the program does: a content update a home holds is installed as the game starts.
    DynamicContent::RegisterContentUpdateDriver();
    struct Unregister
    {
        ~Unregister() { SetContentUpdaterFactory(nullptr); }
    } unregister;
    for (const Segment& segment : segments)
    {
        SCOPED_TRACE(segment.mScript);
        const std::string script = ReadSource("scripts/tour/" + segment.mScript);
        ASSERT_FALSE(script.empty());
        TempDir home("screen-tour-home");
        if (!segment.mHome.empty())
        {
            std::filesystem::copy(SourceRoot() + "/scripts/tour/homes/" + segment.mHome, home.Path(),
                                  std::filesystem::copy_options::recursive, ec);
            ASSERT_FALSE(ec) << segment.mHome << ": " << ec.message();
        }
        const std::filesystem::path pictures = shots / "segment";
        std::filesystem::remove_all(pictures, ec);
        std::filesystem::create_directories(pictures, ec);

        std::vector<ScreenFault> faults;
        int status = 0;
        {
            GameDriver game({.mBundleDir = BundleDir(), .mHome = home.Path()});
            status = game.RunScript(script, pictures.string(), std::make_unique<ScreenChecker>(allowances),
                                    &faults);
        }
        for (const ScreenFault& fault : faults)
            ADD_FAILURE() << fault.mState << ": " << fault.mWidget << ": " << fault.mCheck << ": "
                          << fault.mWhat;
        EXPECT_NE(status, 3) << "the tour did not reach a state (see its output)";
        EXPECT_EQ(status == 4, !faults.empty());

        // The run numbers its own pictures from 1; the tour's numbering goes on.
        std::vector<std::filesystem::path> taken;
        for (const auto& entry : std::filesystem::directory_iterator(pictures, ec))
            taken.push_back(entry.path());
        std::sort(taken.begin(), taken.end());
        // Two states pictured alike mean a step of the script did not do what it says.
        for (size_t i = 1; i < taken.size(); ++i)
            EXPECT_NE(ReadFile(taken[i - 1]), ReadFile(taken[i]))
                << taken[i].filename() << " is the same picture as " << taken[i - 1].filename();
        for (const std::filesystem::path& picture : taken)
        {
            const std::string name = picture.filename().string();
            char number[16];
            std::snprintf(number, sizeof number, "%02d", ++states);
            std::filesystem::rename(picture, shots / (number + name.substr(name.find('-'))), ec);
        }
        std::filesystem::remove_all(pictures, ec);
    }
}

} // namespace
} // namespace Veze::Test
