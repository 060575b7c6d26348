// The screen tour (scripts/screen-tour) played as the program plays it, one case a segment of
// scripts/tour/segments.txt: each from its home (a first start, or a prepared home copied to a fresh
// temporary one) over the generated bundle, through the game's own buttons; every state of the
// tour is pictured and checked (game/app/ScreenChecks.h), and a fault that the allowances do not
// name fails the test with its segment, state, widget and check.
#include "framework/util/ContentUpdater.h"
#include "game/app/ScreenChecks.h"
#include "services/content/ContentUpdateDriver.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
    // The states it pictures, and the tour's number of its first.
    int mStates = 0;
    int mFirstNumber = 1;
};

// How a segment reads in the test's listing and in a failure's message.
void PrintTo(const Segment& segment, std::ostream* out)
{
    *out << segment.mScript << " from " << (segment.mHome.empty() ? "a first start" : segment.mHome)
         << ", states " << segment.mFirstNumber << "-" << segment.mFirstNumber + segment.mStates - 1;
}

std::vector<Segment> ReadSegments()
{
    std::vector<Segment> segments;
    std::istringstream lines(ReadSource("scripts/tour/segments.txt"));
    std::string line;
    int next = 1;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        Segment segment;
        if (!(words >> segment.mScript) || segment.mScript[0] == '#')
            continue;
        words >> segment.mHome >> segment.mStates;
        if (segment.mHome == "-")
            segment.mHome.clear();
        segment.mFirstNumber = next;
        next += segment.mStates;
        segments.push_back(segment);
    }
    return segments;
}

// A segment's test name: its script's name in CamelCase (first-start.txt -> FirstStart).
std::string SegmentName(const testing::TestParamInfo<Segment>& info)
{
    std::string name;
    bool upper = true;
    for (char c : info.param.mScript.substr(0, info.param.mScript.find('.')))
    {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            upper = true;
        else
        {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
    }
    return name;
}

// Each segment is a case of its own, so that the segments spread over the cores.
class ScreenTourEndToEndTest : public testing::TestWithParam<Segment>
{
};

TEST_P(ScreenTourEndToEndTest, EveryStateOfTheSegmentPassesItsChecks)
{
    const Segment& segment = GetParam();
    std::vector<ScreenAllowance> allowances;
    std::string error;
    ASSERT_TRUE(ParseScreenAllowances(ReadSource("scripts/tour/allowances.txt"), &allowances, &error))
        << error;
    const std::string script = ReadSource("scripts/tour/" + segment.mScript);
    ASSERT_FALSE(script.empty());

    // The pictures go beside the test's output, where a failure can be looked at, numbered as
    // one tour.
    const char* output = std::getenv("DARADUVOV_TEST_OUTPUT");
    const std::filesystem::path shots = std::string(output != nullptr ? output : ".") + "/screen-tour";
    const std::filesystem::path pictures = shots / ("segment-" + segment.mScript);
    std::error_code ec;
    std::filesystem::remove_all(pictures, ec);
    std::filesystem::create_directories(pictures, ec);
    // This segment's numbers, from an earlier run.
    for (const auto& entry : std::filesystem::directory_iterator(shots, ec))
    {
        const std::string name = entry.path().filename().string();
        const int number = std::atoi(name.c_str());
        if (entry.is_regular_file() && number >= segment.mFirstNumber &&
            number < segment.mFirstNumber + segment.mStates)
            std::filesystem::remove(entry.path(), ec);
    }
    TempDir home("screen-tour-home");
    if (!segment.mHome.empty())
    {
        std::filesystem::copy(SourceRoot() + "/scripts/tour/homes/" + segment.mHome, home.Path(),
                              std::filesystem::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << segment.mHome << ": " << ec.message();
    }

    // As the program does: a content update a home holds is installed as the game starts.
    DynamicContent::RegisterContentUpdateDriver();
    struct Unregister
    {
        ~Unregister() { SetContentUpdaterFactory(nullptr); }
    } unregister;
    std::vector<ScreenFault> faults;
    int status = 0;
    {
        GameDriver game({.mBundleDir = BundleDir(), .mHome = home.Path()});
        status =
            game.RunScript(script, pictures.string(), std::make_unique<ScreenChecker>(allowances), &faults);
    }
    for (const ScreenFault& fault : faults)
        ADD_FAILURE() << fault.mState << ": " << fault.mWidget << ": " << fault.mCheck << ": " << fault.mWhat;
    EXPECT_NE(status, 3) << "the tour did not reach a state (see its output)";
    EXPECT_EQ(status == 4, !faults.empty());

    // The run numbers its own pictures from 1; the tour's numbering goes on from the segments
    // before this one.
    std::vector<std::filesystem::path> taken;
    for (const auto& entry : std::filesystem::directory_iterator(pictures, ec))
        taken.push_back(entry.path());
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(static_cast<int>(taken.size()), segment.mStates)
        << "states pictured, against the count in scripts/tour/segments.txt";
    // Two states pictured alike mean a step of the script did not do what it says.
    for (size_t i = 1; i < taken.size(); ++i)
        EXPECT_NE(ReadFile(taken[i - 1]), ReadFile(taken[i]))
            << taken[i].filename() << " is the same picture as " << taken[i - 1].filename();
    int number = segment.mFirstNumber;
    for (const std::filesystem::path& picture : taken)
    {
        const std::string name = picture.filename().string();
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d", number++);
        std::filesystem::rename(picture, shots / (prefix + name.substr(name.find('-'))), ec);
    }
    std::filesystem::remove_all(pictures, ec);
}

INSTANTIATE_TEST_SUITE_P(Tour, ScreenTourEndToEndTest, testing::ValuesIn(ReadSegments()), SegmentName);

} // namespace
} // namespace Veze::Test
