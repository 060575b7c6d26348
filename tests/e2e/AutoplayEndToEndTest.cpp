// The computer's play for the player in a scripted run (autoplay, game/app/ScriptedRun.h) over the
// generated bundle, from the screen tour's prepared homes (scripts/tour/homes/): "last-balls", a
// quick play saved at its last ball, and "won-edition", whose challenges are open.
#include "game/app/AppMain.h"
#include "game/app/DaraduvovApp.h"
#include "game/app/ScreenChecks.h"
#include "game/data/TrophyMgr.h"
#include "game/rules/Board.h"
#include "game/rules/OverBoardDialogs.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

// The prepared home NAME of the screen tour, copied to HOME.
bool CopyHome(const char* name, const TempDir& home)
{
    std::error_code ec;
    std::filesystem::copy(SourceRoot() + "/scripts/tour/homes/" + name, home.Path(),
                          std::filesystem::copy_options::recursive, ec);
    EXPECT_FALSE(ec) << ec.message();
    return !ec;
}

// A script's way from the start to the main menu at rest.
constexpr const char* kToTheMenu = "until LoadingScreen\n"
                                   "wait 1\n"
                                   "press ZozuvaButton@0\n"
                                   "until MainMenu 30\n"
                                   "wait 2\n";

// The last ball is lost and the quick play's results come; autoplay plays the level again from
// them, and the level begins again with the choice of characters, which the computer must answer
// before it can play on to the finale (unanswered, the run waited for it until it gave up).
TEST(AutoplayEndToEndTest, PlaysALostQuickPlayLevelAgainThroughItsCharacterChoice)
{
    TempDir home("autoplay-home");
    ASSERT_TRUE(CopyHome("last-balls", home));
    const std::string script = std::string(kToTheMenu) +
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

// A challenge run with lives whose levels are lost one after another (the balls fired as the
// launcher points): autoplay answers each lost level's results with their own button, as a player
// would: Continue while a life is left, then Retry Challenge, which starts the run afresh with all
// its lives (answered by the board itself, the run went on with none left: "Lives: -1").
TEST(AutoplayEndToEndTest, AnswersALostChallengeLevelsResultsWithTheirOwnButton)
{
    TempDir home("autoplay-home");
    ASSERT_TRUE(CopyHome("won-edition", home));
    const std::string script = std::string(kToTheMenu) +
                               "press CHALLENGE\n"
                               "until GameSelectDialog 30\n"
                               "wait 1\n"
                               "press ZozuvaButton@0\n"
                               "until TrophyScreen 30\n"
                               "wait 2\n"
                               "tap 400 200\n" // the edition's second challenge: three levels, three lives
                               "until TrophyDetailsDialog 30\n"
                               "wait 2\n"
                               "press PLAY\n"
                               "until Board|CharacterDialog 30\n"
                               "wait 3\n"
                               "if CharacterDialog\n"
                               "  press DONE\n"
                               "  until Board 30\n"
                               "  wait 3\n"
                               "end\n"
                               "repeat 4\n"
                               "  fire 0 300\n"
                               "  until EndLevelDialog 60\n"
                               "  autoplay 120 pegs 999\n" // the results answered, back at the aim
                               "end\n"
                               "quit\n";
    // What the run went through: the lives the board held at each aim, and the results' modes.
    int lives = -1;
    std::vector<int> modes;
    std::vector<int> livesAtAim;
    bool resultsUp = false;
    const auto watch = [&]
    {
        auto* board = dynamic_cast<Board*>(GetAppObject()->mBoard);
        if (board == nullptr || board->mGameMode != GAMEMODE_CHALLENGE || board->mTrophy == nullptr)
            return;
        lives = board->mTrophy->mLives;
        if (board->mEndLevelDialogShown != resultsUp)
        {
            resultsUp = board->mEndLevelDialogShown;
            if (resultsUp)
                modes.push_back(board->mEndLevelMode);
            else
                livesAtAim.push_back(-1);
        }
        if (!livesAtAim.empty() && livesAtAim.back() == -1 && board->AwaitsPlayerAim())
            livesAtAim.back() = board->mChallengeTriesLeft;
    };
    GameDriver game({.mBundleDir = BundleDir(), .mHome = home.Path()});
    ASSERT_EQ(game.RunScript(script, "", nullptr, nullptr, watch), 0) << "the run failed (see the output)";
    ASSERT_EQ(lives, 3) << "a challenge with three lives was played";
    EXPECT_EQ(modes, (std::vector<int>{END_MODE_CONTINUE_CHALLENGE, END_MODE_CONTINUE_CHALLENGE, END_MODE_TRY_AGAIN,
                                       END_MODE_CONTINUE_CHALLENGE}))
        << "every level lost";
    EXPECT_EQ(livesAtAim, (std::vector<int>{2, 1, 3, 2})) << "Continue, Continue, Retry Challenge, Continue";
}

} // namespace
} // namespace Veze::Test
