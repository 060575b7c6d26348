// An edition's ending and the results around it, played through the real program: the ending of
// an edition won for the first time comes whichever way its last results are left, a new
// adventure takes up no results of the run before, and a board put back at its results keeps
// their track until the level is played again.
#include "tests/e2e/WholeGame.h"

#include "framework/widgets/HyperlinkWidget.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/GameMusic.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/dialogs/ContinueDialog.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/kit/DialogIds.h"
#include "game/kit/Edition.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/Board.h"
#include "game/screens/GameSelectDialog.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/StoryScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace Veze::Test
{
namespace
{

namespace fs = std::filesystem;

GameMode AdventureOf(int pack)
{
    return pack == 1 ? GAMEMODE_ADVENTURE_VOVOZE : GAMEMODE_ADVENTURE;
}

int LastStageOf(int pack)
{
    return pack == 1 ? kLastSecondEditionStage : kFirstEditionStages - 1;
}

class EditionEndingTest : public WholeGameTest
{
protected:
    // Ann's first start, her adventure of the edition at STAGE, LEVEL, with every stage before
    // it reached and no story due; null when a step fails.
    MainMenu* StartAt(int pack, int stage, int level)
    {
        MainMenu* menu = FirstStart("Ann");
        EXPECT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
        if (menu == nullptr)
            return nullptr;
        PlayerInfo& ann = *App().mCurPlayer;
        ann.mMaxStage[pack] = stage;
        ann.mMaxLevel[pack] = level;
        ann.mLastStageStage[pack] = stage;
        ann.mLastStageLevel[pack] = level;
        ann.mNeedShowStory[pack] = false;
        ann.mDirty = true;
        ann.SaveDetails();
        menu->SyncPlayerInfo();
        return menu;
    }

    // The level of the edition's adventure on a new board, ready for its first shot.
    Board* PlayLevel(int pack, int stage, int level)
    {
        return WholeGameTest::PlayLevel(AdventureOf(pack), pack, stage, level);
    }

    // The level played to its end from its last ball.
    bool LastBallToTheEnd(Board& board)
    {
        LogicMgr& logic = *board.mLogicMgr;
        logic.mBallsLeft[0] = 1;
        for (int shot = 0; shot < 12 && logic.mState != LOGIC_LEVELDONE; ++shot)
            if (!TakeShot(board))
                return false;
        return logic.mState == LOGIC_LEVELDONE;
    }

    // ADVENTURE, and the edition PACK in the chooser.
    void Adventure(MainMenu& menu, int pack)
    {
        mGame->TapWidget(*menu.mAdventureButton);
        auto* chooser = dynamic_cast<GameSelectDialog*>(RestingDialog(GameSelectDialog::kDialogId));
        ASSERT_NE(chooser, nullptr);
        mGame->TapWidget(pack == 1 ? *chooser->mSecondEditionButton : *chooser->mFirstEditionButton);
    }

    // The ending page in place with its victory track, its Continue tapped once it shows: the
    // page the edition's ending leads to (the first edition's trophy room, the second's progress
    // page) comes to rest.
    void EndingLeadsOn(int pack)
    {
        DaraduvovApp& app = App();
        ASSERT_TRUE(PageAtRest(app.mStoryScreen)) << "the ending page";
        auto* story = dynamic_cast<StoryScreen*>(app.mStoryScreen);
        ASSERT_NE(story, nullptr);
        EXPECT_TRUE(story->mEnding);
        EXPECT_EQ(app.mCurMusicTrack, GameMusic::kTrackVictory);
        ASSERT_TRUE(mGame->RunUntil([&] { return story->mContinueLink->mVisible; }, 600));
        mGame->TapWidget(*story->mContinueLink);
        if (pack == 1)
            EXPECT_TRUE(PageAtRest(app.mProgressScreen)) << "the progress page";
        else
            EXPECT_TRUE(PageAtRest(app.mTrophyRoom)) << "the trophy room";
        EXPECT_EQ(app.mStoryScreen, nullptr);
    }
};

// ---- the ending, whichever way the last results are left

enum class Leaving
{
    No,
    // The board's MENU, Next Level: the same road as NO.
    MenuNextLevel,
    MainMenu,
    WindowClosed,
    FocusLossThenKill,
};

struct EndingRow
{
    int mPack;
    Leaving mLeaving;
};

std::string EndingRowName(const testing::TestParamInfo<EndingRow>& info)
{
    const EndingRow& row = info.param;
    const char* leaving = row.mLeaving == Leaving::No              ? "No"
                          : row.mLeaving == Leaving::MenuNextLevel ? "MenuNextLevel"
                          : row.mLeaving == Leaving::MainMenu      ? "MainMenu"
                          : row.mLeaving == Leaving::WindowClosed  ? "WindowClosed"
                                                                   : "FocusLossThenKill";
    return std::string(row.mPack == 1 ? "Second" : "First") + "EditionLeftBy" + leaving;
}

void PrintTo(const EndingRow& row, std::ostream* out)
{
    *out << EndingRowName({row, 0});
}

class EndingTest : public EditionEndingTest, public testing::WithParamInterface<EndingRow>
{
};

TEST_P(EndingTest, TheEndingComesOnceAndThenTheAdventureIsComplete)
{
    const EndingRow& row = GetParam();
    const int pack = row.mPack;
    const int last = LastStageOf(pack);
    ASSERT_NE(StartAt(pack, last, 4), nullptr);
    Board* board = PlayLevel(pack, last, 4);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(WinningShot(*board));
    EndLevelDialog* results = ResultsAtRest(*board);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(App().mCurPlayer->JustBeatAdventure());
    ASSERT_EQ(App().mCurPlayer->mAdventureWinCount[pack], 1);
    ASSERT_EQ(App().mStoryScreen, nullptr) << "nothing took the results' place yet";

    MainMenu* menu = nullptr;
    switch (row.mLeaving)
    {
    case Leaving::No:
        mGame->TapWidget(*results->NoButton());
        break;
    case Leaving::MenuNextLevel:
        ASSERT_NO_FATAL_FAILURE(NextLevelFromTheMenu(*board));
        break;
    case Leaving::MainMenu:
    {
        // No question at a level's end: the menu comes at once.
        OptionsDialog* options = OptionsFromBoard(*board);
        ASSERT_NE(options, nullptr);
        mGame->TapWidget(*options->mMainMenuButton);
        menu = MenuAtRest();
        break;
    }
    case Leaving::WindowClosed:
        CloseWindow();
        menu = StartAgain();
        break;
    case Leaving::FocusLossThenKill:
        mGame->LoseFocus();
        KillNow();
        menu = StartAgain();
        break;
    }
    if (row.mLeaving != Leaving::No && row.mLeaving != Leaving::MenuNextLevel)
    {
        ASSERT_NE(menu, nullptr);
        Adventure(*menu, pack);
    }
    EndingLeadsOn(pack);

    // Shown once: the next ADVENTURE of the edition asks whether to start again.
    DaraduvovApp& app = App();
    app.ShowMainMenu();
    menu = MenuAtRest();
    ASSERT_NE(menu, nullptr);
    Adventure(*menu, pack);
    EXPECT_NE(RestingDialog(DialogId::kConfirmRestartAdventure), nullptr) << "Adventure Complete";
    EXPECT_EQ(app.mStoryScreen, nullptr);
    EXPECT_EQ(app.mCurPlayer->mAdventureWinCount[pack], 1);
}

INSTANTIATE_TEST_SUITE_P(Ending, EndingTest,
                         testing::Values(EndingRow{0, Leaving::No}, EndingRow{0, Leaving::MainMenu},
                                         EndingRow{0, Leaving::WindowClosed},
                                         EndingRow{0, Leaving::FocusLossThenKill}, EndingRow{1, Leaving::No},
                                         EndingRow{1, Leaving::MenuNextLevel},
                                         EndingRow{1, Leaving::MainMenu}, EndingRow{1, Leaving::WindowClosed},
                                         EndingRow{1, Leaving::FocusLossThenKill}),
                         EndingRowName);

// ---- a new adventure after a won level's results were kept by a kill

// The first level won on a later run of the first edition, the window left at its results and
// the program killed: its results stay in the adventure's saved game, the restore refusing them
// (the adventure has moved on). The run goes on to the end; "Adventure Complete", New Game: the
// first level is the adventure's place again; the program is killed on the story page.
enum class Stale
{
    // New Game as it is.
    NewGame,
    // A home whose New Game kept the results (their file put back).
    KeptByAnEarlierNewGame,
};

const char* StaleName(Stale stale)
{
    return stale == Stale::NewGame ? "NewGame" : "KeptByAnEarlierNewGame";
}

void PrintTo(Stale stale, std::ostream* out)
{
    *out << StaleName(stale);
}

class NewAdventureTest : public EditionEndingTest, public testing::WithParamInterface<Stale>
{
protected:
    // The story page's NEXT: the board of the stage's first level, ready for its first shot.
    Board* StoryToBoard()
    {
        auto* story = dynamic_cast<StoryScreen*>(App().mStoryScreen);
        EXPECT_NE(story, nullptr);
        if (story == nullptr || !PageAtRest(App().mStoryScreen))
            return nullptr;
        story->ButtonDepress(0);
        return BoardReadyToAim();
    }
};

TEST_P(NewAdventureTest, TheWonLevelStartsAfreshWithNoResults)
{
    const Stale stale = GetParam();
    MainMenu* menu = StartAt(0, 0, 0);
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = App();
    // Won before: the main menu has told the rank it brought.
    app.mCurPlayer->mAdventureWinCount[0] = 1;
    menu->SyncPlayerInfo();
    const std::string saved = app.mCurPlayer->GetSavedGameName(GAMEMODE_ADVENTURE, 0);
    const fs::path savedPath = fs::path(mHome.Path()) / saved;
    Board* board = PlayLevel(0, 0, 0);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(WinningShot(*board));
    ASSERT_NE(ResultsAtRest(*board), nullptr);
    mGame->LoseFocus();
    KillNow();
    const fs::path results = savedPath.string() + ".kept";
    fs::copy_file(savedPath, results);

    menu = StartAgain();
    ASSERT_NE(menu, nullptr) << "the results are refused: the adventure has moved on";
    // The run won to its end, the ending shown.
    PlayerInfo& ann = *App().mCurPlayer;
    ann.mLastStageStage[0] = kFirstEditionStages;
    ann.mLastStageLevel[0] = 0;
    ann.mNeedShowStory[0] = false;
    ann.mDirty = true;
    ann.SaveDetails();
    menu->SyncPlayerInfo();
    Adventure(*menu, 0);
    ZozuvaDialog* complete = RestingDialog(DialogId::kConfirmRestartAdventure);
    ASSERT_NE(complete, nullptr) << "Adventure Complete";
    mGame->TapWidget(*complete->mYesButton);
    ASSERT_TRUE(PageAtRest(App().mStoryScreen)) << "the first stage's story";
    if (stale == Stale::KeptByAnEarlierNewGame)
    {
        WaitForPlayerFiles();
        fs::copy_file(results, savedPath, fs::copy_options::overwrite_existing);
    }
    ASSERT_EQ(App().mCurStage, 0);
    ASSERT_EQ(App().mCurLevel, 0);
    // The window left on the story page (the new adventure's place is written), and a kill.
    mGame->LoseFocus();
    mGame->GainFocus();
    KillNow();

    menu = StartAgain();
    ASSERT_NE(menu, nullptr);
    Adventure(*menu, 0);
    mGame->Ticks(30);
    if (stale == Stale::NewGame)
        EXPECT_EQ(App().GetDialog(ContinueDialog::kDialogId), nullptr) << "no game in progress";
    // The results' header tells a level with shots: the question may come, its Continue
    // finds no game to continue.
    if (auto* question = dynamic_cast<ContinueDialog*>(RestingDialog(ContinueDialog::kDialogId)))
        mGame->TapWidget(*question->mButtons[ContinueDialog::kContinueId]);
    board = App().mStoryScreen != nullptr ? StoryToBoard() : BoardReadyToAim();
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->mLogicMgr->mState, LOGIC_LEVELDONE) << "the old results came back";
    EXPECT_EQ(board->mLogicMgr->mStats[0].mNumShots, 0);
    EXPECT_EQ(App().mCurStage, 0);
    EXPECT_EQ(App().mCurLevel, 0);
    WaitForPlayerFiles();
    EXPECT_FALSE(fs::exists(savedPath)) << "the results are kept";
}

INSTANTIATE_TEST_SUITE_P(Ending, NewAdventureTest,
                         testing::Values(Stale::NewGame, Stale::KeptByAnEarlierNewGame),
                         [](const testing::TestParamInfo<Stale>& info) { return StaleName(info.param); });

// ---- a board put back at its results

// A lost adventure level and a quick play, each at its results when the window is left and the
// program killed: PLAY NOW puts the results back with the menu's track; Retry Level or Replay
// Level brings the level's own.
class RestoredResultsTest : public EditionEndingTest, public testing::WithParamInterface<GameMode>
{
};

TEST_P(RestoredResultsTest, HoldTheMenuTrackUntilTheLevelIsPlayedAgain)
{
    const GameMode mode = GetParam();
    ASSERT_NE(StartAt(0, 1, 2), nullptr);
    DaraduvovApp& app = App();
    app.SetLevelPack(0);
    app.mGameMode = mode;
    app.mCurStage = 1;
    app.mCurLevel = 2;
    app.ShowBoard({.mReset = true});
    Board* board = BoardReadyToAim();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(LastBallToTheEnd(*board));
    ASSERT_FALSE(board->mLogicMgr->BeatLevel() && mode != GAMEMODE_QUICKPLAY)
        << "the adventure level is lost";
    ASSERT_NE(ResultsAtRest(*board), nullptr);
    ASSERT_EQ(app.mCurMusicTrack, GameMusic::kTrackMenu) << "the results' track in play";
    mGame->LoseFocus();
    KillNow();

    board = PlayNow();
    ASSERT_NE(board, nullptr) << "the results come back";
    ASSERT_EQ(board->mLogicMgr->mState, LOGIC_LEVELDONE);
    EndLevelDialog* results = ResultsAtRest(*board);
    ASSERT_NE(results, nullptr);
    mGame->Ticks(30);
    EXPECT_EQ(App().mCurMusicTrack, GameMusic::kTrackMenu) << "the results keep the menu's track";

    EXPECT_EQ(results->NoButton()->mLabel, mode == GAMEMODE_QUICKPLAY ? L"Replay Level" : L"Retry Level");
    mGame->TapWidget(*results->NoButton());
    ASSERT_EQ(BoardReadyToAim(), board);
    // Stage 1 plays the second bank of level tracks: level 2's is the tenth track.
    EXPECT_EQ(App().mCurMusicTrack, 10) << "the level's own track";
}

INSTANTIATE_TEST_SUITE_P(Ending, RestoredResultsTest, testing::Values(GAMEMODE_ADVENTURE, GAMEMODE_QUICKPLAY),
                         [](const testing::TestParamInfo<GameMode>& info)
                         { return info.param == GAMEMODE_ADVENTURE ? "LostAdventureLevel" : "QuickPlay"; });

} // namespace
} // namespace Veze::Test
