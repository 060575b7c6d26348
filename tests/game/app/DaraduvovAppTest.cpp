// The application object without the shell: the layout chosen from the display, the edition's
// look by the launch hour, the settings and the first-launch record, the start-up texts, the
// initialisation's music and player choice, the restore record around focus changes, the screen
// clean-up and the music control.
#include "game/app/DaraduvovApp.h"
#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/sound/AudioOutput.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/sound/SoundInstance.h"
#include "framework/util/MTRand.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/AppMain.h"
#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/board/Line.h"
#include "game/board/ZidInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/data/StatsMgr.h"
#include "game/kit/DialogIds.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/rules/AIMgr.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/kit/LayoutSnapshot.h"
#include "tests/support/SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

using Test::FakeBoard;
using Test::LocalTime;
using Test::RecordingMusic;

// The fixture builds no application itself, because the constructor already reads the display and
// the clock and writes to the store. Each test sets those up first and then creates its own
// DaraduvovApp. The clock reads mNow at the moment of the call, so assigning mNow is enough to
// move the time for the next launch.
class DaraduvovAppTest : public Veze::Test::AppFixture
{
};

// The effect mixer on a headless device that can pretend every channel is taken.
class FullMixer : public CoreAudioSoundManager
{
public:
    FullMixer()
        : CoreAudioSoundManager(std::make_shared<AudioOutput>(std::make_unique<HeadlessAudioDevice>()))
    {
    }
    // Gives null while mFull is set and the real mixer's answer otherwise, so loops created before
    // the switch are genuine instances that the application can stop and release.
    SoundInstance* GetSoundInstance(unsigned int id) override
    {
        return mFull ? nullptr : CoreAudioSoundManager::GetSoundInstance(id);
    }

    // Starts off so that a test can first hand out its loops and turn it on later.
    bool mFull = false;
};

TEST_F(DaraduvovAppTest, TheDisplayChoosesTheLayout)
{
    // Displays are given in portrait, width before height, while the expected screens are
    // landscape. The row 640 by 960 gives type 2, a 960 by 640 screen and factor 2. The rows 1536
    // by 2048 and 640 by 1136 have no layout of their own and get the 1024 by 768 one with type 1.
    const struct
    {
        int mWidth, mHeight;
        int mType;
        const char* mPrefix;
        int mScreenWidth, mScreenHeight, mFactor, mScaledScreenWidth;
    } cases[] = {
        {768, 1024, 1, "1024x768/", 1024, 768, 1, 1024}, {320, 480, 0, "480x320/", 480, 320, 1, 1024},
        {640, 960, 2, "960x640/", 960, 640, 2, 2048},    {1536, 2048, 1, "1024x768/", 1024, 768, 1, 1024},
        {640, 1136, 1, "1024x768/", 1024, 768, 1, 1024},
    };
    for (const auto& c : cases)
    {
        // SCREEN_WIDTH is program-wide and the 640 by 960 row leaves it at 2048. The snapshot is
        // taken before the application changes the layout and, being declared first, is destroyed
        // after it at the end of each row.
        Veze::Test::LayoutSnapshot layout;
        GetHostServices().mDisplayWidth = c.mWidth;
        GetHostServices().mDisplayHeight = c.mHeight;
        // Cleared in each row so that the 768 checked below must come from this construction and
        // not from the row before.
        gPhysicalDisplayHeight = 0;
        DaraduvovApp app;
        EXPECT_EQ(app.mResoultionType, c.mType) << c.mHeight;
        EXPECT_EQ(app.mResPathPrefix, c.mPrefix) << c.mHeight;
        EXPECT_EQ(app.mLayoutScaleFactor, c.mFactor) << c.mHeight;
        EXPECT_EQ(app.mWidth, c.mScreenWidth) << c.mHeight;
        EXPECT_EQ(app.mScreenHeight, c.mScreenHeight) << c.mHeight;
        // The width is 1024 times the layout factor: 1024 for factor 1, even on the 480 by 320
        // screen, and 2048 for factor 2.
        EXPECT_EQ(SCREEN_WIDTH, c.mScaledScreenWidth) << c.mHeight;
        EXPECT_EQ(gPhysicalDisplayHeight, 768) << c.mHeight;
    }
}

TEST_F(DaraduvovAppTest, TheLaunchHourChoosesTheEditionsLook)
{
    // The last minute with the ordinary look; one minute later, at 19:00, the other look begins.
    // Each check builds a temporary application, because the look is chosen during construction.
    mNow = LocalTime(2026, 6, 10, 18, 59);
    EXPECT_FALSE(DaraduvovApp().mVovozeSkin);
    mNow = LocalTime(2026, 6, 10, 19, 0);
    EXPECT_TRUE(DaraduvovApp().mVovozeSkin);
}

TEST_F(DaraduvovAppTest, RotatesOnlyIntoLandscape)
{
    DaraduvovApp app;
    EXPECT_FALSE(app.ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_PORTRAIT));
    EXPECT_FALSE(app.ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN));
    EXPECT_TRUE(app.ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_LEFT));
    EXPECT_TRUE(app.ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_RIGHT));
}

TEST_F(DaraduvovAppTest, ConstructionKeepsItsDefaultsAndRecordsTheFirstLaunch)
{
    // These values differ from the built-in defaults and are stored before the application exists,
    // so the first checks prove that construction does not read them.
    mStore.SetInteger("MaxStage", 9);
    mStore.SetInteger("MaxLevel", 3);
    mStore.SetInteger("NextReplayId", 77);
    mStore.SetInteger("FeverVolume", 40);
    DaraduvovApp app;
    EXPECT_EQ(app.mMaxStage, 1);
    EXPECT_EQ(app.mMaxLevel, 5);
    // The default before any read is 1000. A read with nothing stored gives 0 instead, as
    // WithNothingStoredTheReadGivesTheDefaults checks.
    EXPECT_EQ(app.mNextReplayId, 1000);
    EXPECT_DOUBLE_EQ(app.mFeverVolume, 0.85);
    EXPECT_EQ(app.GetString("UP_TO_DATE_TITLE", L""), L"Up to Date");
    EXPECT_EQ(StoredInt("FirstLaunchTimeHour"), 12);
    // Days of the year count from 0: January to May have 31 + 28 + 31 + 30 + 31 = 151 days, so 10
    // June is 151 + 9 = 160. The month also counts from 0, which makes June 5, and the year counts
    // from 1900, which makes 2026 126.
    EXPECT_EQ(StoredInt("FirstLaunchTimeDay"), 160);
    EXPECT_EQ(StoredInt("FirstLaunchTimeMonth"), 5);
    EXPECT_EQ(StoredInt("FirstLaunchTimeYear"), 126);

    // The framework's read in Init brings the stored values.
    app.ReadFromRegistry();
    EXPECT_EQ(app.mMaxStage, 9);
    EXPECT_EQ(app.mMaxLevel, 3);
    EXPECT_EQ(app.mNextReplayId, 77);
    // The store holds whole percent and the application a fraction, so 40 is read as 0.40.
    EXPECT_DOUBLE_EQ(app.mFeverVolume, 0.40);
}

TEST_F(DaraduvovAppTest, AGameStartedAgainInTheProcessForgetsWhatTheLastOneLeft)
{
    // As a game that was played through duels leaves the rules' program-long state: the last
    // duel starter and style shot. A game started after it (a second run in one process) must
    // play as a first one (what a board leaves, the next board forgets: see the rules' tests).
    LogicMgr::mLastCurPlayer = 1;
    LogicMgr::mLastCurPlayerCount = 2;
    LogicMgr::mLastStyleX = 203;
    LogicMgr::mStyleRepeatCount = 3;
    // A newly made generator supplies the number a fresh process would draw first. The Rand()
    // after it moves the shared generator on, so the check below can't pass merely because nothing
    // had been drawn yet.
    const int firstDraw = MTRand().Next();
    Rand();
    DaraduvovApp app;
    EXPECT_EQ(Rand(), firstDraw) << "the random numbers start again as in a fresh process";
    EXPECT_EQ(LogicMgr::mLastCurPlayer, -1);
    EXPECT_EQ(LogicMgr::mLastCurPlayerCount, 0);
    EXPECT_EQ(LogicMgr::mLastStyleX, 0);
    EXPECT_EQ(LogicMgr::mStyleRepeatCount, 0);
}

TEST_F(DaraduvovAppTest, WithNothingStoredTheReadGivesTheDefaults)
{
    DaraduvovApp app;
    app.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(app.mFeverVolume, 0.85);
    EXPECT_EQ(app.mMaxStage, 1);
    EXPECT_EQ(app.mMaxLevel, 5);
    EXPECT_EQ(app.mNextReplayId, 0);
    EXPECT_FALSE(app.mFirstLaunchDayPassed);
}

TEST_F(DaraduvovAppTest, WritesTheSettingsWithTheFeverVolumeInWholePercent)
{
    DaraduvovApp app;
    // Chosen to tell cutting off from rounding: 85.7 percent is stored as 85, where rounding would
    // give 86.
    app.mFeverVolume = 0.857;
    app.mMaxStage = 6;
    app.mNextReplayId = 1003;
    app.WriteToRegistry();
    EXPECT_EQ(StoredInt("FeverVolume"), 85);
    EXPECT_EQ(StoredInt("MaxStage"), 6);
    // Never assigned in this test, so the default of 5 is what gets written.
    EXPECT_EQ(StoredInt("MaxLevel"), 5);
    EXPECT_EQ(StoredInt("NextReplayId"), 1003);
    EXPECT_FALSE(mStore.Get("CurUser")) << "no current player";
}

TEST_F(DaraduvovAppTest, AFailedSettingsWriteIsLogged)
{
    // The store's folder is a file: nothing can be written below it.
    Veze::Test::WriteFile(mHome.File("blocked"), "");
    // Declared before the application so that it outlives it. The path runs through a plain file,
    // so the folder the store needs can't be created.
    PreferencesStore blocked(mHome.File("blocked/preferences"));
    GetHostServices().mPreferences = &blocked;
    // Capturing starts before construction, because the constructor already writes the
    // first-launch record and may be the one that logs the failure.
    testing::internal::CaptureStdout();
    DaraduvovApp app;
    app.WriteToRegistry();
    const std::string output = testing::internal::GetCapturedStdout();
    // One line for the first setting that could not be written, none for the rest.
    EXPECT_NE(output.find("Settings: could not write"), std::string::npos) << output;
    // Searches again from one character past the first match, so a second line would be found.
    // With no match at all the start wraps round to 0, but the check above has already failed in
    // that case.
    EXPECT_EQ(output.find("Settings: could not write", output.find("Settings: could not write") + 1),
              std::string::npos)
        << output;
}

TEST_F(DaraduvovAppTest, TheFirstDayHasPassedAfterTwentyFourHours)
{
    // What counts is elapsed time, not the calendar date. From 31 December 23:00, 1:00 on 1
    // January is only two hours later and has not passed, although day and year have changed;
    // 23:00 on 1 January is exactly 24 hours and has. The third row is half an hour after the
    // launch.
    const struct
    {
        std::time_t mRun;
        bool mPassed;
    } cases[] = {
        {LocalTime(2026, 1, 1, 1, 0), false},
        {LocalTime(2026, 1, 1, 23, 0), true},
        {LocalTime(2025, 12, 31, 23, 30), false},
    };
    mNow = LocalTime(2025, 12, 31, 23, 0);
    // Constructing this one writes the first-launch record that the applications in the loop find
    // in the store.
    DaraduvovApp first;
    for (const auto& c : cases)
    {
        mNow = c.mRun;
        DaraduvovApp app;
        app.ReadFromRegistry();
        EXPECT_EQ(app.mFirstLaunchDayPassed, c.mPassed) << c.mRun;
        // Later launches must leave the first record alone, so year and day stay those of 31
        // December 2025: 125 years after 1900, and day 364 counted from 0.
        EXPECT_EQ(app.mFirstLaunchYear, 125);
        EXPECT_EQ(app.mFirstLaunchDay, 364);
    }
}

TEST_F(DaraduvovAppTest, InitLoadsTheTracksTheTextsAndTheLoadingPage)
{
    // Must be written before Init, which reads it. Id 8000 replaces the text for yes and id 10000
    // the thousands separator; the file has no entry for cancel or for UP_TO_DATE_TITLE, so those
    // keep their built-in texts.
    Veze::Test::WriteFile(mBundle.File("properties/default.xml"),
                          "<Properties><String id=\"UPDATE_CHECK_TITLE\">Looking for news</String>"
                          "<String id=\"8000\">JA</String><String id=\"10000\">.</String></Properties>");
    {
        DaraduvovApp app;
        // The application owns the player after the reset. The plain pointer is kept only to read
        // the recorded calls while the application is alive.
        auto* music = new RecordingMusic;
        app.mMusicInterface.reset(music);
        app.Init();
        // The numbered files sit two slots above their number: 01 is loaded as track 3 and 12 as
        // track 14. Together with track 0 and track 2 that makes 2 + 12 = 14 loads.
        ASSERT_EQ(music->mLoaded.size(), 14u);
        EXPECT_EQ(music->mLoaded[0], std::make_pair(0, mBundle.Path() + "/music/feveranthem.caf"));
        EXPECT_EQ(music->mLoaded[1], std::make_pair(2, mBundle.Path() + "/music/opening.caf"));
        EXPECT_EQ(music->mLoaded[2], std::make_pair(3, mBundle.Path() + "/music/01.caf"));
        EXPECT_EQ(music->mLoaded[13], std::make_pair(14, mBundle.Path() + "/music/12.caf"));
        EXPECT_EQ(app.GetString("UPDATE_CHECK_TITLE", L""), L"Looking for news");
        EXPECT_EQ(app.GetString("UP_TO_DATE_TITLE", L""), L"Up to Date");
        EXPECT_EQ(DIALOG_YES_STRING, L"JA");
        EXPECT_EQ(DIALOG_CANCEL_STRING, L"CANCEL");
        // Grouped with the full stop that the properties file gives under id 10000.
        EXPECT_EQ(CommaSeperate(1234567), L"1.234.567");
        ASSERT_NE(app.mLoadingScreen, nullptr);
        EXPECT_EQ(app.mWidgetManager->mWidgets.back(), app.mLoadingScreen);
        EXPECT_EQ(app.mCurPlayer, nullptr) << "no profiles";
        app.Shutdown();
    }
    // The separator and the dialog texts are program-wide and would otherwise carry over into
    // later tests in the same process, so both are put back once the application is gone.
    SetCommaSeparator(L',');
    DIALOG_YES_STRING = L"YES";
}

TEST_F(DaraduvovAppTest, TheCurrentPlayerIsTheStoredOneOrAnyOther)
{
    {
        // Saves one profile to the test's home and then goes out of scope, so the applications
        // below have to load it from disk.
        ProfileMgr profiles;
        profiles.AddProfile("Ann");
        ASSERT_TRUE(profiles.Save());
    }
    const struct
    {
        // The name put under CurUser before the launch. Null means the row leaves the key alone
        // and runs with whatever the rows before it left in the store.
        const char* mStored;
        const char* mExpected;
    } cases[] = {{"Ann", "Ann"}, {"Gone", "Ann"}, {nullptr, "Ann"}};
    for (const auto& c : cases)
    {
        if (c.mStored != nullptr)
            mStore.SetString("CurUser", c.mStored);
        DaraduvovApp app;
        // Stands in for the real player, so Init only records the tracks it is asked to load and
        // the bundle needs no music files.
        app.mMusicInterface = std::make_unique<RecordingMusic>();
        app.Init();
        ASSERT_NE(app.mCurPlayer, nullptr);
        EXPECT_EQ(app.mCurPlayer->mName, c.mExpected);
        EXPECT_EQ(app.Stats().mName, c.mExpected);
        app.Shutdown();
    }
}

// The device's furthest position keeps the larger pair, stage first, against the stored one
// (4/2, when the settings are read) and against the current player's (3/2).
TEST_F(DaraduvovAppTest, TheFurthestPositionKeepsTheLargerPair)
{
    mStore.SetInteger("MaxStage", 4);
    mStore.SetInteger("MaxLevel", 2);
    DaraduvovApp app;
    app.CheckMaxStage();
    EXPECT_EQ(app.mMaxStage, 1) << "no player, no change";
    PlayerInfo player;
    player.mMaxStage[0] = 3;
    player.mMaxLevel[0] = 2;
    // Stage decides first and level only breaks a tie. Against the stored 4/2, a current 3/4 loses
    // despite its higher level and becomes 4/2, while 5/0 wins despite its lower one. Against the
    // player's 3/2, 3/4 stays and 3/1 becomes 3/2.
    const struct
    {
        bool mFromPlayer;
        int mStage, mLevel, mExpectedStage, mExpectedLevel;
    } cases[] = {
        {false, 4, 3, 4, 3}, {false, 3, 4, 4, 2}, {false, 4, 2, 4, 2}, {false, 5, 0, 5, 0},
        {true, 3, 4, 3, 4},  {true, 2, 4, 3, 2},  {true, 3, 1, 3, 2},  {true, 4, 0, 4, 0},
    };
    for (const auto& c : cases)
    {
        app.mMaxStage = c.mStage;
        app.mMaxLevel = c.mLevel;
        // The rows for the stored pair run without a player, so only the stored 4/2 can affect
        // their result.
        app.mCurPlayer = c.mFromPlayer ? &player : nullptr;
        if (c.mFromPlayer)
            app.CheckMaxStage();
        else
            app.ReadFromRegistry();
        EXPECT_EQ(app.mMaxStage, c.mExpectedStage) << c.mFromPlayer << " " << c.mStage << "/" << c.mLevel;
        EXPECT_EQ(app.mMaxLevel, c.mExpectedLevel) << c.mFromPlayer << " " << c.mStage << "/" << c.mLevel;
    }
    // The player is a local declared after the application and is destroyed before it, so the
    // pointer must be cleared first.
    app.mCurPlayer = nullptr;
}

// The adventure position through a catalogue of eleven stages of five levels: the stages' ends,
// the steps back, the last stage of the pack and the player's records that follow the position.
TEST_F(DaraduvovAppTest, TheAdventureStepsThroughTheStagesAndThePlayerFollows)
{
    DaraduvovApp app;
    // Stages 0 to 10 with levels 0 to 4, matching the player's first and last stage set below.
    for (int i = 0; i < 11; ++i)
    {
        SmartPtr<StageInfo> stage = new StageInfo();
        for (int l = 0; l < 5; ++l)
            stage->mLevels.push_back(SmartPtr<LevelInfo>(new LevelInfo()));
        app.Stages().mStages.push_back(stage);
    }
    FakeBoard board;
    app.mBoard = &board;
    PlayerInfo player;
    player.mFirstStage = 0;
    player.mLastStage = 10;
    // Level 4 is the last of a stage: 0/4 forward gives 1/0 and asks for the story, and 3/0 back
    // gives 2/4 without it. 0/0 back stays where it is. 10/4 forward ends the pack: the position
    // becomes 11/0, one past the last stage, and a win is counted. Without a player the position
    // does not move.
    const struct
    {
        bool mPlayer;
        int mStage, mLevel, mStep, mExpectedStage, mExpectedLevel;
        bool mStory;
        int mWins;
    } cases[] = {
        {true, 0, 4, 1, 1, 0, true, 0},   {true, 0, 2, 1, 0, 3, false, 0}, {true, 0, 0, -1, 0, 0, false, 0},
        {true, 3, 0, -1, 2, 4, false, 0}, {true, 10, 4, 1, 11, 0, true, 1}, {false, 0, 4, 1, 0, 4, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mStage) + "/" + std::to_string(c.mLevel) + " by " + std::to_string(c.mStep));
        // Every row starts from cleared records, so the furthest position must equal the row's
        // result even after a step back, as in 3/0 to 2/4.
        player.mMaxStage[0] = player.mMaxLevel[0] = 0;
        player.mAdventureWinCount[0] = 0;
        player.mAdventureLevelReplay[0] = 3;
        player.mNeedShowStory[0] = false;
        app.mCurPlayer = c.mPlayer ? &player : nullptr;
        app.mCurStage = c.mStage;
        app.mCurLevel = c.mLevel;
        // Not zero, so that the reset is visible. The board's count is cleared even when the
        // position stays, as in the row without a player.
        board.mLevelPlays = 2;
        app.IncLevel(c.mStep);
        EXPECT_EQ(app.mCurStage, c.mExpectedStage);
        EXPECT_EQ(app.mCurLevel, c.mExpectedLevel);
        EXPECT_EQ(board.mLevelPlays, 0);
        // The remaining checks read the player's records, which the application could not reach in
        // this row.
        if (!c.mPlayer)
            continue;
        EXPECT_EQ(player.mNeedShowStory[0], c.mStory);
        EXPECT_EQ(player.mAdventureWinCount[0], c.mWins);
        EXPECT_EQ(player.mAdventureLevelReplay[0], 0);
        EXPECT_EQ(player.mMaxStage[0], c.mExpectedStage);
        EXPECT_EQ(player.mMaxLevel[0], c.mExpectedLevel);
        EXPECT_EQ(player.mLastStageStage[0], c.mExpectedStage);
        EXPECT_EQ(player.mLastStageLevel[0], c.mExpectedLevel);
    }
    // The position IncLevel leaves after the last level of the pack. Valid stages end at 10, so
    // the lookup must return null instead of indexing past the list.
    app.mCurStage = 11;
    app.mCurLevel = 0;
    EXPECT_EQ(app.GetCurLevelInfo(), nullptr) << "past the last stage";
    app.mCurStage = 2;
    app.mCurLevel = 3;
    EXPECT_EQ(app.GetCurLevelInfo(), app.Stages().mStages[2]->mLevels[3].get());
    // Player and board are locals that are destroyed before the application, so it must let go of
    // both here.
    app.mCurPlayer = nullptr;
    app.mBoard = nullptr;
}

TEST_F(DaraduvovAppTest, FocusLostWithoutABoardRecordsTheMenus)
{
    // Stored beforehand to show that losing focus in the menus leaves an earlier game mode in
    // place.
    mStore.SetInteger("RestoreGameMode", 4);
    DaraduvovApp app;
    app.mTwoPlayerWins[1] = 3;
    app.mTwoPlayerWinStreak = 2;
    app.mGameLevelPack = 1;
    app.LostFocus();
    app.mGameLevelPack = 0;
    EXPECT_EQ(StoredInt("RestoreLocation"), 0);
    EXPECT_EQ(StoredInt("RestoreGameMode"), 4) << "untouched";
    EXPECT_EQ(StoredInt("RestoreGameLevelPack"), 1);
    EXPECT_EQ(StoredInt("mTwoPlayerWins1"), 3);
    EXPECT_EQ(StoredInt("mTwoPlayerWinStreak"), 2);

    // Plays the next launch: it shares nothing with the first one but the store, so the values
    // checked below come from the restore record.
    DaraduvovApp next;
    next.ReadRestoreInfo();
    EXPECT_EQ(next.mRestoreLocation, 0);
    // The store still holds mode 4, but location 0 means the menus, so the mode is not taken over.
    EXPECT_EQ(next.mRestoreGameMode, GAMEMODE_NONE) << "read only after a board";
    EXPECT_EQ(next.mRestoreLevelPack, 1);
    EXPECT_EQ(next.mTwoPlayerWins[1], 3);
}

TEST_F(DaraduvovAppTest, FocusLostOnABoardPausesAndSavesItUnlessAReplayIsWatched)
{
    // The first two or three entries come from LostFocus and the last two from GotFocus. Only the
    // quick play game that is not a replay file is saved. The fake board's NeedSaveGame answers
    // false throughout, so this save does not depend on it, unlike a screen clean-up.
    const struct
    {
        GameMode mMode;
        bool mReplayFile;
        std::vector<std::string> mLog;
    } cases[] = {
        {GAMEMODE_QUICKPLAY, false, {"pause", "release speed-up", "save", "release speed-up", "resume"}},
        {GAMEMODE_REPLAY, false, {"pause", "release speed-up", "release speed-up", "resume"}},
        {GAMEMODE_QUICKPLAY, true, {"pause", "release speed-up", "release speed-up", "resume"}},
    };
    for (const auto& c : cases)
    {
        DaraduvovApp app;
        FakeBoard board;
        board.mReplayFile = c.mReplayFile;
        app.mBoard = &board;
        app.mGameMode = c.mMode;
        app.LostFocus();
        app.mSettingsRead = true;
        // A restore record written while the focus is away must not touch the board: a further
        // pause or save would show up in the log.
        app.WriteRestoreInfo();
        app.GotFocus();
        EXPECT_EQ(board.mLog, c.mLog) << c.mMode;
        EXPECT_EQ(StoredInt("RestoreLocation"), 1);
        EXPECT_EQ(StoredInt("RestoreGameMode"), c.mMode);
        app.mBoard = nullptr;

        DaraduvovApp next;
        next.ReadRestoreInfo();
        // The location is 1 for a replay as well, so the mode is what tells the next launch which
        // kind of game was open.
        EXPECT_EQ(next.mRestoreLocation, 1);
        EXPECT_EQ(next.mRestoreGameMode, c.mMode);
    }
}

TEST_F(DaraduvovAppTest, FocusLostWithTheOptionsOpenCommitsThemToThePlayerAndTheBoard)
{
    DaraduvovApp app;
    FakeBoard board;
    app.mBoard = &board;
    PlayerInfo player;
    player.mName = "Bea";
    app.mCurPlayer = &player;
    auto* options = new Veze::Test::FakeOptionsDialog(true, true);
    app.AddDialog(DialogId::kOptions, options);
    // This flag is program-wide. It starts off so that the commit is a real change.
    ZidInfo::mColorblind = false;
    app.LostFocus();
    EXPECT_TRUE(player.mColorblind);
    EXPECT_TRUE(player.mLeftHanded);
    EXPECT_TRUE(ZidInfo::mColorblind);
    // The options are committed between the pause and the save, so the game is saved with the new
    // choices already applied. A left-handed player gets the pad on the right.
    EXPECT_EQ(board.mLog,
              (std::vector<std::string>{"pause", "release speed-up", "colorblind", "pad right", "save"}));
    // SetColorblind tells whether the value changed. The second call also leaves the program-wide
    // flag off for later tests.
    EXPECT_FALSE(app.SetColorblind(true)) << "already on";
    EXPECT_TRUE(app.SetColorblind(false));
    app.KillDialog(DialogId::kOptions);
    app.mBoard = nullptr;
    app.mCurPlayer = nullptr;
}

TEST_F(DaraduvovAppTest, BallsGetNewLoopsWithTheFocusOrNoneWithoutAFreeChannel)
{
    DaraduvovApp app;
    // Owned by the application after the reset; the plain pointer is kept to switch mFull later.
    auto* mixer = new FullMixer;
    app.mSoundManager.reset(mixer);
    app.mSoundManager->Enable(true);
    const std::string wav = mHome.File("loop.wav");
    Veze::Test::WriteSoundFile(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Veze::Test::Sine(441, 0.25f));
    ASSERT_TRUE(app.mSoundManager->LoadSound(5, wav));
    // Both loop ids are pointed at the one sound loaded above, since the test only cares which
    // balls hold a loop.
    SOUND_LIGHTNING_LOOP = 5;
    SOUND_FIREBALLLOOP = 5;
    auto loop = [&]
    {
        SoundInstance* instance = app.mSoundManager->GetSoundInstance(5);
        instance->Play(true, true);
        return instance;
    };
    // One ball with both loops, one with none and one held by the gun with only the fireball loop,
    // so that a loop given to the wrong ball or of the wrong kind is noticed.
    SmartPtr<Ball> both(new Ball(false));
    SmartPtr<Ball> none(new Ball(false));
    SmartPtr<Ball> held(new Ball(false));
    both->mLightningSound = loop();
    both->mFireballSound = loop();
    held->mFireballSound = loop();
    FakeBoard board;
    board.mBalls = {both.get(), none.get(), held.get()};
    board.mHeld = held.get();
    app.mBoard = &board;

    app.LostFocus();
    EXPECT_EQ(both->mLightningSound, nullptr) << "stopping every sound released it";
    EXPECT_EQ(held->mFireballSound, nullptr);
    // Losing the focus cleared the pointers, so the application must have noted which ball had
    // which loop. Each ball gets back exactly those: both for the first, none for the second and
    // only the fireball loop for the held one.
    app.GotFocus();
    ASSERT_NE(both->mLightningSound, nullptr);
    EXPECT_NE(both->mFireballSound, nullptr);
    EXPECT_EQ(none->mLightningSound, nullptr);
    EXPECT_EQ(none->mFireballSound, nullptr);
    EXPECT_EQ(held->mLightningSound, nullptr);
    EXPECT_NE(held->mFireballSound, nullptr);

    // Every channel taken: the balls come back without loops.
    app.LostFocus();
    // Set between the two focus changes, so the loops are noted as before and only starting them
    // again fails.
    mixer->mFull = true;
    app.GotFocus();
    EXPECT_EQ(both->mLightningSound, nullptr);
    EXPECT_EQ(both->mFireballSound, nullptr);
    EXPECT_EQ(held->mFireballSound, nullptr);
    // The board is a local destroyed before the application, so the pointer is cleared first.
    app.mBoard = nullptr;
}

TEST_F(DaraduvovAppTest, CleanupScreensKeepsWhatItIsToldToKeep)
{
    DaraduvovApp app;
    auto* board = new FakeBoard;
    auto* menu = new Widget;
    auto* help = new Widget;
    auto* loading = new Widget;
    auto* rate = new Widget;
    app.mBoard = board;
    app.mMainMenu = menu;
    app.mHelpScreen = help;
    app.mLoadingScreen = loading;
    app.mRateView = rate;
    // The cast gives the list a single element type: a FakeBoard pointer beside Widget pointers
    // would leave it undeducible. The screens must be in the manager for the HasWidget checks to
    // mean anything.
    for (Widget* screen : {static_cast<Widget*>(board), menu, help, loading, rate})
        app.mWidgetManager->AddWidget(screen);
    // A screen sliding off with removal is the mover's.
    app.Mover().ScrollOff(loading, SCROLL_LEFT, true);

    // With both arguments false the board and the main menu stay, but the help screen still goes.
    // For the loading screen only the application's pointer is cleared, because removing it a
    // second time would clash with the mover.
    app.CleanupScreens(false, false);
    EXPECT_EQ(app.mBoard, board);
    EXPECT_EQ(app.mMainMenu, menu);
    EXPECT_EQ(app.mHelpScreen, nullptr);
    EXPECT_EQ(app.mLoadingScreen, nullptr);
    EXPECT_FALSE(app.mWidgetManager->HasWidget(help));
    EXPECT_TRUE(app.mWidgetManager->HasWidget(loading)) << "left to the mover";
    EXPECT_TRUE(app.Mover().WillRemove(loading));

    // Makes the board ask for a save, which must come before it is told that it is being removed.
    board->mNeedSave = true;
    app.CleanupScreens(true, true);
    EXPECT_EQ(board->mLog, (std::vector<std::string>{"save", "removing"}));
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_EQ(app.mMainMenu, nullptr);
    // The rate prompt is no screen of the clean-up; it goes at shut-down.
    EXPECT_EQ(app.mRateView, rate);
    EXPECT_TRUE(app.mWidgetManager->HasWidget(rate));
    app.Shutdown();
    EXPECT_FALSE(app.mWidgetManager->HasWidget(loading)) << "the mover gave it up at shut-down";
    EXPECT_EQ(app.mRateView, nullptr);
}

TEST_F(DaraduvovAppTest, MusicStopsOnlyWhenTheTrackChanges)
{
    DaraduvovApp app;
    auto* music = new RecordingMusic;
    app.mMusicInterface.reset(music);
    app.PlayMusic(13, true);
    app.PlayMusic(13, true);
    app.PlayMusic(5, true);
    EXPECT_EQ(app.mCurMusicTrack, 5);
    app.PlayMusic(1, false);
    EXPECT_EQ(app.mCurMusicTrack, 1);
    // Asking for track 13 twice sends a second play without a stop, while a change to 5 and then
    // to 1 stops first. The last entry has no loop because its second argument was false.
    EXPECT_EQ(music->mLog, (std::vector<std::string>{"stop", "play 13 loop", "play 13 loop", "stop",
                                                     "play 5 loop", "stop", "play 1"}));

    music->mLog.clear();
    // Unlike PlayMusic, a repeated call sends nothing at all while mMenuMusicOn is set. The one
    // stop before the play is the change from track 1 to 13. StopMusic clears the flag, so the
    // menu music can start again afterwards.
    app.PlayMenuMusic();
    app.PlayMenuMusic();
    EXPECT_TRUE(app.mMenuMusicOn);
    app.StopMusic();
    EXPECT_FALSE(app.mMenuMusicOn);
    EXPECT_EQ(music->mLog, (std::vector<std::string>{"stop", "play 13 loop", "stop"}));
}

TEST_F(DaraduvovAppTest, AppExitWithoutAnApplicationDoesNothing)
{
    // The other tests keep their applications on the stack, so none should be left here. If one
    // is, the assertion ends the test before AppExit can act on it.
    ASSERT_EQ(GetAppObject(), nullptr);
    AppExit();
    EXPECT_EQ(GetAppObject(), nullptr);
}

} // namespace
} // namespace Veze
