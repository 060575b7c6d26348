// The computer's play for the player in a scripted run (autoplay, game/app/ScriptedRun.h) over the
// generated bundle, from the screen tour's prepared home "last-balls" (scripts/tour/homes/): a
// quick play saved at its last ball.
#include "game/app/ScreenChecks.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Veze::Test
{
namespace
{

// The last ball is lost and the quick play's results come; autoplay plays the level again from
// them, and the level begins again with the choice of characters, which the computer must answer
// before it can play on to the finale (unanswered, the run waited for it until it gave up).
TEST(AutoplayEndToEndTest, PlaysALostQuickPlayLevelAgainThroughItsCharacterChoice)
{
    TempDir home("autoplay-home");
    std::error_code ec;
    std::filesystem::copy(SourceRoot() + "/scripts/tour/homes/last-balls", home.Path(),
                          std::filesystem::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    const std::string script = "until LoadingScreen\n"
                               "wait 1\n"
                               "press ZozuvaButton@0\n"
                               "until MainMenu 30\n"
                               "wait 2\n"
                               "press QUICK_PLAY\n"
                               "until ContinueDialog 30\n"
                               "wait 1\n"
                               "press Continue\n"
                               "until Board 30\n"
                               "wait 3\n"
                               "autoplay 900\n"
                               "quit\n";
    GameDriver game({.mBundleDir = BundleDir(), .mHome = home.Path()});
    EXPECT_EQ(game.RunScript(script, "", nullptr, nullptr), 0) << "the finale did not come (see the output)";
}

} // namespace
} // namespace Veze::Test
