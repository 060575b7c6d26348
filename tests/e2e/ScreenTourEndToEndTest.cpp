// The screen tour (scripts/screen-tour) played as the program plays it: from a first start over
// the generated bundle, through the game's own buttons, every state of the tour is pictured and
// checked (game/app/ScreenChecks.h); a fault that the allowances do not name fails the test with
// its state, widget and check.
#include "game/app/ScreenChecks.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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

std::string ReadSource(const std::string& relativePath)
{
    std::ifstream in(SourceRoot() + "/" + relativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ScreenTourEndToEndTest, EveryStateOfTheTourPassesItsChecks)
{
    std::vector<ScreenAllowance> allowances;
    std::string error;
    ASSERT_TRUE(ParseScreenAllowances(ReadSource("scripts/tour/allowances.txt"), &allowances, &error))
        << error;
    const std::string script = ReadSource("scripts/tour/tour.txt");
    ASSERT_FALSE(script.empty());

    TempDir home("screen-tour-home");
    // The pictures go beside the test's output, where a failure can be looked at.
    const char* output = std::getenv("DARADUVOV_TEST_OUTPUT");
    const std::string shots = std::string(output != nullptr ? output : ".") + "/screen-tour";
    std::error_code ec;
    std::filesystem::remove_all(shots, ec);
    std::filesystem::create_directories(shots, ec);

    GameDriver game({.mBundleDir = BundleDir(), .mHome = home.Path()});
    std::vector<ScreenFault> faults;
    const int status = game.RunScript(script, shots, std::make_unique<ScreenChecker>(allowances), &faults);
    for (const ScreenFault& fault : faults)
        ADD_FAILURE() << fault.mState << ": " << fault.mWidget << ": " << fault.mCheck << ": " << fault.mWhat;
    EXPECT_NE(status, 3) << "the tour did not reach a state (see its output)";
    EXPECT_EQ(status == 4, !faults.empty());
}

} // namespace
} // namespace Veze::Test
