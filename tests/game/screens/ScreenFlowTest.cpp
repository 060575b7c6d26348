// The screen flow of the application: which pages slide off and from where the next one enters,
// the board's start, the adventure start and the level pack, the music of levels, challenges and
// victories, the replay from the browser, the dialog glue and the rating and rank checks.
#include "framework/platform/DeviceServices.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/DialogIds.h"
#include "game/screens/MainMenu.h"
#include "game/screens/Pages.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Veze
{
namespace
{

using Test::FakeBoard;
using Test::RecordingMusic;

// A play field that also records the flow's resets, music and replay steps.
class FlowBoard : public FakeBoard
{
public:
    // These overrides only append a word to mLog, which tests compare as a whole vector, so the
    // order of the calls is checked as well as their presence. Renaming a word here breaks those
    // comparisons.
    void ResetLevel() override { mLog.push_back("reset"); }
    void StartMusic() override { mLog.push_back("music"); }
    void ClearLevelName() override { mLog.push_back("clear name"); }
    bool LoadReplayFile(const std::string& path) override
    {
        // Only the file name goes into the log, so expectations do not depend on the home folder
        // of the test run.
        mLog.push_back("load " + std::filesystem::path(path).filename().string());
        return mLoads;
    }
    void PlayReplayFile() override { mLog.push_back("play replay"); }
    void OfferReplayButton() override { mLog.push_back("offer replay"); }

    // The answer of LoadReplayFile. A test sets it to false before ShowReplay to play the part of
    // a file the board cannot load.
    bool mLoads = true;
};

class FlowApp : public Test::RecordingApp
{
public:
    // The app asks for its board here, which lets a test reach the log of a board it did not make
    // itself.
    AppBoard* NewBoard() override
    {
        mLastBoard = new FlowBoard;
        return mLastBoard;
    }

    // Follows only boards made through NewBoard; a FlowBoard that a test creates and puts in
    // mBoard never shows up here. Nothing resets it when a board goes, so read it right after the
    // call that made the board.
    FlowBoard* mLastBoard = nullptr;
};

// The score service and the rating tracker of a device, as the tests set them.
class FakeDevice : public DeviceServices
{
public:
    void AppLaunched() override {}
    int GetAppLaunchCount() override { return mLaunches; }
    bool IsAppReadyToRate() override { return mReadyToRate; }
    void ResetAppLaunchCount() override {}
    void AppDidRate() override {}
    void AppDidDeclineToRate() override {}
    bool IsGameCenterAchievementsLoaded() override { return false; }
    void AppDidSyncWithGameCenterAchievements() override {}
    bool IsGameCenterAvailable() override { return mGameCenter; }
    void AuthenticateLocalPlayer() override { ++mSignIns; }
    void ReportAchievementIdentifier(const std::string&) override {}
    bool IsConnectedToNetwork() override { return mNetwork; }
    int GetDeviceModel() override { return 12; }
    int GetSystemVersion() override { return 11; }

    // The defaults describe a device where every service answers yes and the launch count is zero,
    // so a test sets only what it varies.
    int mLaunches = 0;
    bool mReadyToRate = true;
    bool mGameCenter = true;
    bool mNetwork = true;
    int mSignIns = 0;
};

// A dialog without a skin, registered under ID.
Dialog* PlainDialog(int id)
{
    return new Dialog(nullptr, nullptr, id, true, L"", L"", L"", 0);
}

class ScreenFlowTest : public Test::AppFixture
{
protected:
    // The clock is pinned to a constant before SetGenesis runs, and the destructor keeps the same
    // order when it puts the normal source back.
    ScreenFlowTest()
    {
        Win32Emulation::SetAbsoluteTimeSource([] { return 100.0; });
        Win32Emulation::SetGenesis();
        // The pack is a static member that outlives the app object, so it is set to 0 both here
        // and in the destructor; otherwise a test that picks pack 1 would change the next one.
        DaraduvovApp::mGameLevelPack = 0;
        mApp.mMusicInterface.reset(mMusic);
    }
    ~ScreenFlowTest() override
    {
        // A test's FakeDevice is a local of the test body and is already destroyed when this
        // destructor runs. The pointer has to be dropped before Shutdown, so that nothing called
        // from there can reach it.
        SetDeviceServices(nullptr);
        mApp.Shutdown();
        Win32Emulation::SetAbsoluteTimeSource(nullptr);
        Win32Emulation::SetGenesis();
        DaraduvovApp::mGameLevelPack = 0;
    }

    // A plain page in SLOT, on screen.
    Widget* Page(Widget*& slot)
    {
        // SLOT is a reference to one of the app's own page pointers, so the app takes the plain
        // widget for its real page. A pointer already in the slot is overwritten without being
        // deleted, so the slot should be empty.
        slot = new Widget;
        slot->Resize(0, 0, mApp.mWidth, mApp.mHeight);
        mApp.mWidgetManager->AddWidget(slot);
        return slot;
    }

    // The direction of WIDGET's slide; none when it is not moving.
    WidgetScroll Slide(Widget* widget)
    {
        // The value is the direction of travel, not the side of origin: a page that enters from
        // the right reports SCROLL_LEFT.
        MovingWidget* record = mApp.Mover().GetWidgetData(widget, false);
        return record != nullptr ? record->mScroll : SCROLL_NONE;
    }

    bool OnScreen(Widget* widget) { return mApp.mWidgetManager->HasWidget(widget); }

    // A new current player.
    PlayerInfo* Player()
    {
        // The counter gives each call its own profile name, Player1, then Player2, so a loop that
        // calls this for each case starts from a new profile.
        PlayerInfo* player = mApp.Profiles().AddProfile("Player" + std::to_string(++mPlayers));
        mApp.mCurPlayer = player;
        return player;
    }

    // Runs the slides to their end and deletes what they removed.
    void FinishSlides()
    {
        // Ten updates are taken as enough for a slide. If slides are made to last longer, raise
        // this count, or the checks for removed pages will still find them on screen.
        for (int i = 0; i < 10; ++i)
            mApp.Mover().Update();
        // After this, pointers to removed pages may dangle; tests may compare them but must not
        // read through them.
        mApp.ProcessSafeDeleteList();
    }

    FlowApp mApp;
    // Created before the constructor body, which hands it to the app's smart pointer. From then on
    // this is only an observer and must not be deleted here.
    RecordingMusic* mMusic = new RecordingMusic;
    int mPlayers = 0;
};

TEST_F(ScreenFlowTest, TheMainMenuEntersFromTheSideOfThePageThatLeft)
{
    // The enum is unscoped, so the failure messages print it as a number: 2 stands for
    // LevelPicker.
    enum From
    {
        Nothing,
        Loading,
        LevelPicker,
        Board,
        LoadingAndTrophyRoom,
    };
    // With nothing on screen the menu drops in from above; otherwise it moves the same way as the
    // page that leaves. In the last row both pages are up and the trophy room decides: everything
    // goes right, although the loading page alone would go left.
    const struct
    {
        From mFrom;
        WidgetScroll mLeaves;
        WidgetScroll mEnters;
    } cases[] = {
        {Nothing, SCROLL_NONE, SCROLL_DOWN},
        {Loading, SCROLL_LEFT, SCROLL_LEFT},
        {LevelPicker, SCROLL_RIGHT, SCROLL_RIGHT},
        {Board, SCROLL_RIGHT, SCROLL_RIGHT},
        {LoadingAndTrophyRoom, SCROLL_RIGHT, SCROLL_RIGHT},
    };
    Player();
    for (const auto& c : cases)
    {
        // Holds the page assigned last, so in the combined case the slide that gets checked is the
        // trophy room's.
        Widget* leaving = nullptr;
        if (c.mFrom == Loading || c.mFrom == LoadingAndTrophyRoom)
            leaving = Page(mApp.mLoadingScreen);
        if (c.mFrom == LevelPicker)
            leaving = Page(mApp.mLevelScreen);
        if (c.mFrom == LoadingAndTrophyRoom)
            leaving = Page(mApp.mTrophyRoom);
        if (c.mFrom == Board)
        {
            // Put straight into mBoard, without ShowBoard, so the board has no slide or log
            // entries of its own before the menu arrives.
            leaving = mApp.mBoard = new FlowBoard;
            mApp.mWidgetManager->AddWidget(leaving);
        }
        mApp.ShowMainMenu();
        ASSERT_NE(mApp.mMainMenu, nullptr);
        EXPECT_EQ(Slide(mApp.mMainMenu), c.mEnters) << c.mFrom;
        if (leaving != nullptr)
        {
            EXPECT_EQ(Slide(leaving), c.mLeaves) << c.mFrom;
        }
        // The last entry suffices: it is the same whether the track starts in this turn or goes on
        // from an earlier one.
        EXPECT_TRUE(mMusic->mLog.back() == "play 13 loop") << c.mFrom;
        FinishSlides();
        // Empties the slots for the next case. A menu left over would count as already shown and
        // would stay without a slide.
        mApp.CleanupScreens(true, true);
        mApp.ProcessSafeDeleteList();
    }
}

TEST_F(ScreenFlowTest, AMainMenuAlreadyShownStaysWhileTheOtherPagesGoWithoutASlide)
{
    Player();
    mApp.ShowMainMenu();
    FinishSlides();
    Widget* menu = mApp.mMainMenu;
    Widget* level = Page(mApp.mLevelScreen);
    auto* board = new FlowBoard;
    mApp.mBoard = board;
    mApp.mWidgetManager->AddWidget(board);
    // With the menu already up, the other pages are removed within this call, so the checks below
    // need no FinishSlides first.
    mApp.ShowMainMenu();
    EXPECT_EQ(mApp.mMainMenu, menu);
    EXPECT_EQ(Slide(menu), SCROLL_NONE);
    EXPECT_FALSE(OnScreen(level));
    EXPECT_FALSE(OnScreen(board));
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, menu);
    EXPECT_TRUE(mApp.mMenuMusicOn);
}

TEST_F(ScreenFlowTest, TheBoardEntersFromTheRightResetUnlessASavedGameResumes)
{
    Player();
    for (bool resume : {false, true})
    {
        Widget* menu = Page(mApp.mMainMenu);
        Widget* level = Page(mApp.mLevelScreen);
        mApp.ShowBoard({.mReset = !resume, .mResumed = resume});
        // The second turn starts with the first turn's board still in place. Its log is expected
        // to hold a single entry, which works only if ShowBoard made a new board instead of
        // reusing the old one.
        FlowBoard* board = mApp.mLastBoard;
        ASSERT_EQ(mApp.mBoard, board);
        EXPECT_EQ(Slide(menu), SCROLL_LEFT);
        EXPECT_EQ(Slide(level), SCROLL_LEFT);
        EXPECT_EQ(Slide(board), SCROLL_LEFT) << "enters from the right";
        EXPECT_EQ(mApp.mMainMenu, nullptr);
        EXPECT_EQ(mApp.mLevelScreen, nullptr);
        // Comparing the whole log also shows that a resumed game is not reset and that a reset one
        // gets no replay button.
        EXPECT_EQ(board->mLog, std::vector<std::string>{resume ? "offer replay" : "reset"});
        EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, board);
        FinishSlides();
    }
}

TEST_F(ScreenFlowTest, TheHelpScreenEntersFromTheRightOverWhateverIsShown)
{
    Player();
    Widget* menu = Page(mApp.mMainMenu);
    // Set to the opposite of what is expected, to show that the help screen does not take over a
    // direction left from an earlier slide.
    mApp.mPendingScrollDir = SCROLL_RIGHT;
    mApp.ShowHelpScreen(false, false);
    Widget* help = mApp.mHelpScreen;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(Slide(help), SCROLL_LEFT);
    EXPECT_EQ(Slide(menu), SCROLL_NONE);
    EXPECT_TRUE(OnScreen(menu));
    mApp.ShowHelpScreen(false, false);
    EXPECT_EQ(mApp.mHelpScreen, help) << "one help screen at a time";

    // The help screen goes at once, without a slide, and the focus returns to the page below it.
    mApp.EndHelpScreen();
    EXPECT_EQ(mApp.mHelpScreen, nullptr);
    EXPECT_FALSE(OnScreen(help));
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, menu);
}

TEST_F(ScreenFlowTest, TheProgressPageIsMadeOnce)
{
    Player();
    Widget* first = mApp.ShowProgressScreen(2);
    ASSERT_NE(first, nullptr);
    // The page already exists, so the second argument is dropped: the page still closes to 2, not
    // 4.
    EXPECT_EQ(mApp.ShowProgressScreen(4), first);
    EXPECT_EQ(GetProgressCloseTo(first), 2);
    EXPECT_TRUE(mApp.mMenuMusicOn);
}

TEST_F(ScreenFlowTest, PagesOfTheFrontEndKeepTheMainMenuButTheChallengePickerRemovesIt)
{
    Player();
    using Show = void (*)(DaraduvovApp&);
    const struct
    {
        const char* mName;
        Show mShow;
        // A pointer to member names the slot that the row's call has to fill; it is read from the
        // app only after the call.
        Widget* DaraduvovApp::*mSlot;
        bool mKeepsMenu;
    } cases[] = {
        {"challenge picker", [](DaraduvovApp& app) { app.ShowTrophyScreen(true); },
         &DaraduvovApp::mTrophyScreen, false},
        {"credits", [](DaraduvovApp& app) { app.ShowCreditsScreen(); }, &DaraduvovApp::mCreditsScreen, true},
        {"more games", [](DaraduvovApp& app) { app.ShowMoreGamesScreen(); }, &DaraduvovApp::mMoreGamesScreen,
         true},
        {"update", [](DaraduvovApp& app) { app.ShowUpdateAvailibleScreen(); },
         &DaraduvovApp::mUpdateAvailibleScreen, true},
        {"adventure", [](DaraduvovApp& app) { app.ShowAdventureScreen(Edition::First); },
         &DaraduvovApp::mAdventureScreen, true},
        {"trophy room", [](DaraduvovApp& app) { app.ShowTrophyRoom(0); }, &DaraduvovApp::mTrophyRoom, true},
    };
    for (const auto& c : cases)
    {
        Widget* menu = Page(mApp.mMainMenu);
        c.mShow(mApp);
        Widget* page = mApp.*c.mSlot;
        ASSERT_NE(page, nullptr) << c.mName;
        EXPECT_TRUE(OnScreen(page)) << c.mName;
        // Checked twice on purpose. The slot is emptied as soon as the page is told to leave,
        // while the widget itself stays on screen until its slide has ended.
        EXPECT_EQ(mApp.mMainMenu == menu, c.mKeepsMenu) << c.mName;
        FinishSlides();
        EXPECT_EQ(OnScreen(menu), c.mKeepsMenu) << c.mName;
        mApp.CleanupScreens(true, true);
        mApp.ProcessSafeDeleteList();
    }
}

TEST_F(ScreenFlowTest, PagesThatSlideNothingOffEnterInTheLastDirection)
{
    Player();
    Page(mApp.mLevelScreen);
    mApp.ShowMainMenu(); // the picker leaves to the right
    FinishSlides();
    // The main menu stays, so this call slides nothing off and has no direction of its own. It
    // takes the one left by the level page, which went right.
    mApp.ShowMoreGamesScreen();
    EXPECT_EQ(Slide(mApp.mMoreGamesScreen), SCROLL_RIGHT);
}

TEST_F(ScreenFlowTest, TheMenuTrackIsNotRestartedByTheAdventurePage)
{
    Player();
    mApp.ShowAdventureScreen(Edition::First);
    mApp.ShowAdventureScreen(Edition::First);
    // Counts over the whole log, so a second start of the track by either call would make this 2.
    EXPECT_EQ(std::count(mMusic->mLog.begin(), mMusic->mLog.end(), "play 13 loop"), 1);
}

TEST_F(ScreenFlowTest, TheEditionChooserStartsOnlyTheTwoAdventures)
{
    PlayerInfo* player = Player();
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    // Quick play is not an adventure, so the call must leave the pack, the mode and the board as
    // they were.
    mApp.StartGame(GAMEMODE_QUICKPLAY);
    EXPECT_EQ(mApp.mGameMode, GAMEMODE_QUICKPLAY);
    EXPECT_EQ(DaraduvovApp::mGameLevelPack, 0);
    EXPECT_EQ(mApp.mBoard, nullptr);

    // Without a main menu nothing starts, but the pack is chosen first.
    mApp.StartGame(GAMEMODE_ADVENTURE_VOVOZE);
    EXPECT_EQ(DaraduvovApp::mGameLevelPack, 1);
    // Pack 1 spans stages 11 to 22, twelve stages with 11 characters; pack 0 spans 0 to 10, eleven
    // stages with 10. In both, the character count is one less than the number of stages.
    EXPECT_EQ(player->mFirstStage, 11);
    EXPECT_EQ(player->mLastStage, 22);
    EXPECT_EQ(player->mPackCharacterCount, 11);
    EXPECT_EQ(mApp.mGameMode, GAMEMODE_ADVENTURE_VOVOZE);
    EXPECT_EQ(mApp.mBoard, nullptr);

    mApp.SetLevelPack(0);
    EXPECT_EQ(player->mFirstStage, 0);
    EXPECT_EQ(player->mLastStage, 10);
    EXPECT_EQ(player->mPackCharacterCount, 10);
    // The stage range is kept in the player, so with none there is nowhere to write it and just
    // the static pack changes.
    mApp.mCurPlayer = nullptr;
    mApp.SetLevelPack(1);
    EXPECT_EQ(DaraduvovApp::mGameLevelPack, 1) << "without a player the pack is only stored";
}

TEST_F(ScreenFlowTest, TheAdventureStartsAtTheSavedPositionWithTheStoryWhenDue)
{
    const struct
    {
        GameMode mMode;
        int mPack;
        int mStage, mLevel;
        int mWins;
        bool mStoryDue;
        int mExpectStage, mExpectLevel;
        bool mStory;
    } cases[] = {
        // Just won: back to the first stage of the pack; the story is then due at level 0.
        {GAMEMODE_ADVENTURE_VOVOZE, 1, 23, 0, 1, false, 11, 0, true},
        {GAMEMODE_ADVENTURE, 0, 3, 0, 0, true, 3, 0, true},
        {GAMEMODE_ADVENTURE, 0, 3, 2, 0, true, 3, 2, false},
        // Out of range positions are clamped to a level that exists.
        {GAMEMODE_ADVENTURE_VOVOZE, 1, 40, 7, 0, false, 22, 4, false},
        {GAMEMODE_ADVENTURE, 0, -3, -1, 0, false, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        PlayerInfo* player = Player();
        // The saved position, wins and story flag are arrays indexed by pack, so each row fills
        // only the entries of the pack it starts.
        player->mLastStageStage[c.mPack] = c.mStage;
        player->mLastStageLevel[c.mPack] = c.mLevel;
        player->mAdventureWinCount[c.mPack] = c.mWins;
        player->mNeedShowStory[c.mPack] = c.mStoryDue;
        mApp.StartAdventureGame(c.mMode);
        EXPECT_EQ(DaraduvovApp::mGameLevelPack, c.mPack);
        EXPECT_EQ(mApp.mGameMode, c.mMode);
        // Stage 23 with a win returns to 11, the first stage of pack 1, while stage 40, level 7
        // without a win is clamped to 22 and 4, the last stage and its last level. In pack 0,
        // stage -3, level -1 becomes 0 and 0.
        EXPECT_EQ(mApp.mCurStage, c.mExpectStage) << c.mStage;
        EXPECT_EQ(mApp.mCurLevel, c.mExpectLevel) << c.mLevel;
        EXPECT_EQ(mApp.mStoryScreen != nullptr, c.mStory) << c.mStage << "/" << c.mLevel;
        // Story and board exclude each other: each start opens exactly one of them.
        EXPECT_EQ(mApp.mBoard != nullptr, !c.mStory) << c.mStage << "/" << c.mLevel;
        if (c.mStory)
        {
            EXPECT_FALSE(player->GetmNeedShowStory()) << "the story page clears the flag";
        }
        mApp.CleanupScreens(true, true);
        mApp.ProcessSafeDeleteList();
    }
    mApp.mCurPlayer = nullptr;
    // Mode and pack are both set to values the call would change: the last row left pack 0, and
    // this mode would choose pack 1.
    mApp.mGameMode = GAMEMODE_NONE;
    mApp.StartAdventureGame(GAMEMODE_ADVENTURE_VOVOZE);
    EXPECT_EQ(mApp.mGameMode, GAMEMODE_NONE) << "no player, no adventure";
    EXPECT_EQ(DaraduvovApp::mGameLevelPack, 0);
    EXPECT_EQ(mApp.mBoard, nullptr);
}

TEST_F(ScreenFlowTest, LevelChallengeAndVictoryMusic)
{
    const struct
    {
        int mStage, mLevel;
        // In these rows bank A gives 3 plus the level and bank B gives 8 plus the level: stage 4,
        // level 2 plays 5, and stage 3, level 4 plays 12. The even stages use bank A and the odd
        // ones bank B.
        int mTrack;
        const char* mLine;
    } cases[] = {
        {4, 2, 5, "Playing Level Music:  Bank A Track 2\n"},
        {11, 0, 8, "Playing Level Music:  Bank B Track 0\n"},
        {3, 4, 12, "Playing Level Music:  Bank B Track 4\n"},
        {0, 0, 3, "Playing Level Music:  Bank A Track 0\n"},
    };
    for (const auto& c : cases)
    {
        mApp.mCurStage = c.mStage;
        mApp.mCurLevel = c.mLevel;
        // Raised in each turn, so that the check below proves the level track clears it.
        mApp.mMenuMusicOn = true;
        testing::internal::CaptureStdout();
        mApp.PlayLevelMusicTrack();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.mLine);
        EXPECT_EQ(mApp.mCurMusicTrack, c.mTrack);
        EXPECT_EQ(mMusic->mLog.back(), "play " + std::to_string(c.mTrack) + " loop");
        EXPECT_FALSE(mApp.mMenuMusicOn);
    }
    testing::internal::CaptureStdout();
    mApp.PlayVictoryTrack();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Playing Victory Track!\n");
    EXPECT_EQ(mApp.mCurMusicTrack, 14);

    for (int i = 0; i < 20; ++i)
    {
        // A copy of the shared generator: drawing from it foretells the next number without using
        // it up. This holds only while PlayChallengeTrack draws exactly one number. A draw of 27
        // gives 7 + 3 = 10, and the range is 3 to 12.
        MTRand next = gCommonMTRand;
        const int expected = static_cast<int>(next.Next() % 10) + 3;
        mApp.PlayChallengeTrack();
        EXPECT_EQ(mApp.mCurMusicTrack, expected);
    }
}

// Adds what a replay needs: a player, the loading marked as done, and a replay file in the user's
// replay folder.
class ReplayFlowTest : public ScreenFlowTest
{
protected:
    ReplayFlowTest()
    {
        Player();
        mApp.mLoadingCompletedHandled = true;
        // The folder has to exist before ReplayFile writes into it, since an output stream does
        // not create directories.
        std::filesystem::create_directories(mHome.File("documents/userdata/replays"));
        mApp.mReplayFileName = ReplayFile("Replay1000.gvr");
    }

    std::string ReplayFile(const std::string& name)
    {
        const std::string path = mHome.File("documents/userdata/replays/" + name);
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement. Its content is arbitrary because FlowBoard never reads it.
        std::ofstream(path) << "replay";
        return path;
    }
};

TEST_F(ReplayFlowTest, OnlyTheReplayBrowserMakesWayForTheReplay)
{
    Page(mApp.mMainMenu);
    mApp.AddDialog(DialogId::kTip, PlainDialog(DialogId::kTip));
    mApp.ShowReplay(false);
    EXPECT_EQ(mApp.mBoard, nullptr) << "not under the tip";
    // Opened before the tip is closed, so that the browser is the one dialog left for the next
    // call.
    mApp.AddDialog(kReplayFileDialogId, PlainDialog(kReplayFileDialogId));
    mApp.KillDialog(DialogId::kTip);

    mApp.ShowReplay(false);
    EXPECT_EQ(mApp.GetDialog(kReplayFileDialogId), nullptr);
    ASSERT_NE(mApp.mBoard, nullptr);
    EXPECT_EQ(mApp.mGameMode, GAMEMODE_REPLAY);
    // With no board up, ShowReplay makes one, and it must be reset before the file is loaded and
    // loaded before it plays.
    EXPECT_EQ(mApp.mLastBoard->mLog,
              (std::vector<std::string>{"reset", "load Replay1000.gvr", "play replay"}));
    EXPECT_EQ(mApp.mMainMenu, nullptr);
}

TEST_F(ReplayFlowTest, ABoardHiddenUnderTheBrowserComesBackToPlayTheReplay)
{
    Widget* menu = Page(mApp.mMainMenu);
    auto* board = new FlowBoard;
    mApp.mBoard = board;
    mApp.mWidgetManager->AddWidget(board);
    // Imitates a game that the browser covers: the board exists and is on the manager but cannot
    // be seen.
    board->SetVisible(false);
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    mApp.AddDialog(kReplayFileDialogId, PlainDialog(kReplayFileDialogId));

    mApp.ShowReplay(false);
    EXPECT_EQ(Slide(menu), SCROLL_LEFT);
    EXPECT_EQ(mApp.mMainMenu, nullptr);
    EXPECT_EQ(mApp.mBoard, board);
    EXPECT_TRUE(board->mVisible);
    EXPECT_EQ(mApp.mGameMode, GAMEMODE_REPLAY);
    // An existing board is first brought back with its music, then cleared of its old level, and
    // only then loaded. The same board object is used throughout.
    EXPECT_EQ(board->mLog, (std::vector<std::string>{"resume", "music", "clear name", "reset",
                                                     "load Replay1000.gvr", "play replay"}));
}

TEST_F(ReplayFlowTest, AReplayThatCannotBePlayedLeadsToTheMainMenu)
{
    // This file is really written, so its case is refused because of where it lies and not because
    // it is missing.
    const std::string outside = mHome.File("documents/Replay1.gvr");
    std::ofstream(outside) << "replay";
    const struct
    {
        // The first file lies in the replay folder, so the load is tried and the board refuses it.
        // The others lead out of that folder and must be turned down before the board is asked,
        // although it would say yes: userdata/replays/../Replay1.gvr is in fact
        // userdata/Replay1.gvr.
        std::string mFile;
        bool mLoads;
        bool mLoadTried;
    } cases[] = {
        {ReplayFile("Replay7.gvr"), false, true},
        {outside, true, false},
        {mHome.File("documents/userdata/replays/../Replay1.gvr"), true, false},
        {"userdata/replays/../../Replay1.gvr", true, false},
    };
    for (const auto& c : cases)
    {
        // Clears at the start of the turn, because each turn ends with a main menu on screen.
        mApp.CleanupScreens(true, true);
        mApp.ProcessSafeDeleteList();
        Page(mApp.mLevelScreen);
        auto* board = new FlowBoard;
        board->mLoads = c.mLoads;
        mApp.mBoard = board;
        mApp.mWidgetManager->AddWidget(board);
        mApp.mGameMode = GAMEMODE_QUICKPLAY;
        mApp.mReplayFileName = c.mFile;
        mApp.ShowReplay(false);
        // The board logs only the file name, so the path is cut down in the same way before it is
        // looked up.
        const bool tried = std::count(board->mLog.begin(), board->mLog.end(),
                                      "load " + std::filesystem::path(c.mFile).filename().string()) > 0;
        EXPECT_EQ(tried, c.mLoadTried) << c.mFile;
        EXPECT_NE(mApp.mMainMenu, nullptr) << c.mFile;
    }
}

TEST_F(ScreenFlowTest, TheScoreServiceSignsInOnlyWhenAvailableAndThePlayerWasTold)
{
    const std::filesystem::path marker = mHome.File("documents/game_center.dat");
    // No device services are installed yet, so even a forced call must leave the flag and the
    // marker file alone.
    mApp.ShowGameCenterLogin(true);
    EXPECT_FALSE(mApp.mShowedGameCenterLogin) << "nothing without the service";
    EXPECT_FALSE(std::filesystem::exists(marker));

    FakeDevice device;
    SetDeviceServices(&device);
    mApp.ShowGameCenterLogin(false);
    EXPECT_EQ(device.mSignIns, 0) << "the first step only tells the player";
    EXPECT_TRUE(std::filesystem::exists(marker));
    mApp.ShowGameCenterLogin(false);
    EXPECT_EQ(device.mSignIns, 0) << "once a run unless forced";
    // Forcing gets past the once-a-run check that stopped the call before it.
    mApp.ShowGameCenterLogin(true);
    EXPECT_EQ(device.mSignIns, 1);
}

TEST_F(ScreenFlowTest, TheRatingPromptIsOfferedFromTheFifthLaunchOrAfterProgress)
{
    // Five launches suffice even after three showings and with no progress. With four, progress is
    // needed and the prompt must not have been shown before: a count of 0 offers it, 1 does not.
    // The last three rows have nine launches and progress, yet an open dialog, a first day not yet
    // over or a missing network each prevent the offer.
    const struct
    {
        int mLaunches;
        int mShownCount;
        bool mProgress;
        bool mDialogOpen;
        bool mDayPassed;
        bool mNetwork;
        bool mOffered;
    } cases[] = {
        {5, 3, false, false, true, true, true},  {4, 0, true, false, true, true, true},
        {4, 1, true, false, true, true, false},  {4, 0, false, false, true, true, false},
        {9, 0, true, true, true, true, false},   {9, 0, true, false, false, true, false},
        {9, 0, true, false, true, false, false},
    };
    FakeDevice device;
    SetDeviceServices(&device);
    PlayerInfo* player = Player();
    mApp.ShowMainMenu();
    auto* menu = dynamic_cast<MainMenu*>(mApp.mMainMenu);
    ASSERT_NE(menu, nullptr);
    for (const auto& c : cases)
    {
        device.mLaunches = c.mLaunches;
        device.mNetwork = c.mNetwork;
        mApp.RegistryWriteInteger("ShowedAppRaterCount", c.mShownCount);
        // Progress here means a saved stage of 2 in the first pack, against 0 for none.
        player->mLastStageStage[0] = c.mProgress ? 2 : 0;
        mApp.mFirstLaunchDayPassed = c.mDayPassed;
        if (c.mDialogOpen)
            mApp.AddDialog(30, PlainDialog(30));
        // An offer leaves the flag raised, so it has to be lowered before each check.
        menu->mShowRateBubble = false;
        mApp.CheckConditionsToRate();
        EXPECT_EQ(menu->mShowRateBubble, c.mOffered) << c.mLaunches << " " << c.mShownCount;
        mApp.KillDialog(30);
    }
}

TEST_F(ScreenFlowTest, ANewRankShowsTheStoryOnce)
{
    PlayerInfo* player = Player();
    // Taken from the loaded data, so the sets below are complete whatever number of challenges and
    // levels the game has.
    const int challenges = mApp.Trophies().GetNumTrophiesCurGame();
    const int levels = mApp.Stages().GetNumLevelsCurGame();
    // Each rank asks for more: at 0 a win is enough, at 1 all challenges are needed, at 2 also all
    // levels cleared, and at 3 also all levels aced. Two rows fall short: rank 3 without the aces,
    // and rank 1 with the levels cleared but not the challenges.
    const struct
    {
        int mRank;
        int mWins;
        bool mAllChallenges;
        bool mAllCleared;
        bool mAllAced;
        bool mShown;
    } cases[] = {
        {3, 1, true, true, false, false},  {0, 1, false, false, false, true},
        {1, 1, false, true, false, false}, {1, 1, true, false, false, true},
        {2, 1, true, true, false, true},   {3, 1, true, true, true, true},
    };
    for (const auto& c : cases)
    {
        player->mStoryRank = c.mRank;
        player->mAdventureWinCount[0] = c.mWins;
        player->mTrophySet[0].clear();
        player->mClearedLevelSet[0].clear();
        player->mAcedLevelSet[0].clear();
        // The flag is part of the loop condition, so a row without it runs no turn and leaves the
        // set empty.
        for (int i = 0; c.mAllChallenges && i < challenges; ++i)
            player->mTrophySet[0].insert(i);
        for (int i = 0; c.mAllCleared && i < levels; ++i)
            player->mClearedLevelSet[0].insert("level" + std::to_string(i));
        for (int i = 0; c.mAllAced && i < levels; ++i)
            player->mAcedLevelSet[0].insert("level" + std::to_string(i));
        EXPECT_EQ(mApp.TryShowNewTrophy(), c.mShown) << c.mRank;
        EXPECT_EQ(mApp.mStoryScreen != nullptr, c.mShown) << c.mRank;
        mApp.CleanupScreens(true, true);
        mApp.ProcessSafeDeleteList();
    }
    // The player still has the win in pack 0 that was enough at rank 0 above; with pack 1 chosen
    // the same state shows nothing.
    DaraduvovApp::mGameLevelPack = 1;
    player->mStoryRank = 0;
    EXPECT_FALSE(mApp.TryShowNewTrophy()) << "not in the second edition";
}

} // namespace
} // namespace Veze
