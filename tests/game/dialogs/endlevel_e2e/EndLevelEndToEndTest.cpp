// End to end on the headless host over the generated bundle: a small adventure level is won by
// script, the board opens its results over itself, the tally runs out while the interface's
// score counts along and the counter sound rises in pitch through the mixer, the frames show the
// results' text and the next-level button, and a tap on that button loads the next level on the
// same board and takes the results away. The results of each kind and the dialogs that open over
// the board fit their frames with the bundle's fonts and pictures.
#include "tests/game/rules/BoardFixture.h"

#include "framework/resources/ResourceManager.h"
#include "framework/widgets/DialogButton.h"
#include "game/app/ScreenChecks.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/CharacterDialog.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/SlotMachineDialog.h"
#include "game/kit/DialogIds.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/rules/BoardDialogs.h"
#include "game/rules/InterfaceMgr.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"
#include "tools/content/ImageRecipes.h"

#include <gtest/gtest.h>

#include "tests/support/SourceRoot.h"
#include <fstream>
#include <functional>
#include <map>

namespace Veze::Test
{
namespace
{

class EndLevelEndToEndTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (mBoard != nullptr)
            mGame->App().mWidgetManager->RemoveWidget(mBoard.get());
        mBoard.reset();
        if (mGame != nullptr)
            mGame->App().mCurPlayer = nullptr;
        mGame.reset();
    }

    // A level of COLUMNS pegs in one row under the launcher, walls at the sides.
    std::string WriteLevel(const std::string& name, int columns)
    {
        std::vector<PhysObj*> objects;
        for (int col = 0; col < columns; ++col)
            objects.push_back(NewPeg(static_cast<float>(45 + col * 40), 300));
        objects.push_back(new Line(0, 0, 0, 560));
        objects.push_back(new Line(650, 560, 650, 0));
        const std::vector<uint8_t> bytes = LevelBytes(objects);
        const std::string path = mLevels.Path() + "/" + name + ".dat";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    bool StartGame()
    {
        GameDriverOptions options;
        options.mBundleDir = Veze::Test::BundleDir();
        options.mHome = mHome.Path();
        options.mWallClock = 1700000000;
        mGame = std::make_unique<GameDriver>(options);
        if (!mGame->Start())
            return false;
        mGame->WaitForLoadingThread();
        EXPECT_TRUE(mGame->RunUntil([&] { return mGame->App().GetLoadingThreadProgress() >= 1.0; }, 5));
        mGame->Ticks(1);
        RegisterPhysicsClasses();
        DaraduvovApp& app = mGame->App();
        for (const char* group : {"Game", "Dialog", "Fever"})
        {
            EXPECT_TRUE(app.mResourceManager->LoadResources(group)) << group;
            const bool unpacked = std::string(group) == "Dialog" && IMAGE_DLG_RIGHT_ARROW_BUTTON != nullptr;
            EXPECT_TRUE(ExtractResourcesByName(app.mResourceManager.get(), group, !unpacked)) << group;
        }
        return true;
    }

    // Sign changes of the left channel.
    static size_t ZeroCrossings(const std::vector<float>& stereo)
    {
        size_t n = 0;
        for (size_t i = 2; i < stereo.size(); i += 2)
            n += (stereo[i] >= 0) != (stereo[i - 2] >= 0) ? 1 : 0;
        return n;
    }

    int CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    }
    std::vector<uint32_t> Pixels(int x, int y, int w, int h)
    {
        std::vector<uint32_t> pixels;
        for (int py = y; py < y + h; py += 2)
            for (int px = x; px < x + w; px += 2)
                pixels.push_back(mGame->Pixel(Coords::Landscape, px, py));
        return pixels;
    }

    TempDir mLevels{"e2e-levels"};
    TempDir mHome{"e2e-home"};
    std::unique_ptr<GameDriver> mGame;
    std::unique_ptr<Board> mBoard;
};

TEST_F(EndLevelEndToEndTest, AWonLevelTalliesAndNextLevelLoadsTheNextLevel)
{
    ASSERT_TRUE(StartGame()) << "no headless display";
    DaraduvovApp& app = mGame->App();
    app.mCurPlayer = app.Profiles().AddProfile("Ann");
    ASSERT_NE(app.mCurPlayer, nullptr);
    app.mGameMode = GAMEMODE_ADVENTURE;
    app.mCurStage = 0;
    app.mCurLevel = 1;
    // An adventure won before: the results show no master-stage summary.
    app.mCurPlayer->SetmAdventureWinCount(1);
    mBoard = std::make_unique<Board>(BoardRoles::Of(app));
    app.mWidgetManager->AddWidget(mBoard.get());
    gCommonMTRand.SRand(20261214);
    ASSERT_TRUE(mBoard->LoadLevel(WriteLevel("first", 10)));
    mBoard->mGameMode = GAMEMODE_ADVENTURE;
    LogicMgr& logic = *mBoard->mLogicMgr;
    logic.mBallsLeft[0] = 1;
    logic.BeginTurn(false);

    // The script wins the level: its goal pegs are taken away, the one ball is shot.
    ASSERT_TRUE(
        mGame->RunUntil([&] { return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0; }, 300));
    logic.mGoalPegs.clear();
    mGame->Tap(Coords::Landscape, mBoard->mX + BOARD_FIRE_BUTTON_X + 20,
               mBoard->mY + BOARD_FIRE_BUTTON_Y + 20);
    ASSERT_TRUE(mGame->RunUntil([&] { return logic.mState == LOGIC_LEVELDONE; }, 30000));
    // The reward ribbons of a won level are another part's; the script lets them go.
    logic.mEndRewardShowing = false;
    mGame->Ticks(1);
    const std::vector<uint32_t> boardOnly = Pixels(mBoard->mX + 120, 150, 700, 500);
    auto& dialog = static_cast<EndLevelDialog&>(*mBoard->mEndLevelDialog);
    EXPECT_EQ(dialog.mWidgetManager, nullptr) << "the results wait for the score to count up";
    ASSERT_TRUE(mGame->RunUntil([&] { return mBoard->mEndLevelDialogShown; }, 3000))
        << "state " << logic.mState << " balls " << logic.mBallsLeft[0] << " ticks " << logic.mStateTicks;
    ASSERT_TRUE(logic.BeatLevel());
    ASSERT_EQ(dialog.mMode, END_MODE_ADVENTURE_WON);
    ASSERT_EQ(dialog.mWidgetManager, app.mWidgetManager.get());
    ASSERT_GT(logic.mScore[0], 0);

    // The board has moved the adventure on and added the level's points to the adventure score.
    EXPECT_EQ(app.mCurLevel, 2);
    EXPECT_EQ(app.mCurPlayer->GetmMaxLevel(), 2);
    EXPECT_EQ(app.mCurPlayer->GetmAdventureScore(), logic.mScore[0] + logic.GetAdventureLevelReplayBonus());
    EXPECT_EQ(dialog.NoButton()->mLabel, L"Next Level");

    ASSERT_TRUE(mGame->RunUntil([&] { return !dialog.IsScrolling(); }, 500)) << "the results slide in";
    // The counter sound through the mixer while the tally runs, the music stopped: each tick's
    // audio filed under the counter's pitch step at that tick.
    app.StopMusic();
    std::map<int, std::vector<float>> audioByPitch;
    for (int tick = 0; tick < 2000 && dialog.mShownTotalScore != dialog.mTotalScore; ++tick)
    {
        mGame->Ticks(1);
        std::vector<float> chunk = mGame->RenderAudio(441);
        std::vector<float>& into = audioByPitch[static_cast<int>(dialog.mCounterPitch)];
        into.insert(into.end(), chunk.begin(), chunk.end());
    }
    ASSERT_EQ(dialog.mShownTotalScore, dialog.mTotalScore) << "the tally runs out";
    ASSERT_GE(audioByPitch.size(), 3u);
    const std::vector<float>& low = audioByPitch.begin()->second;
    const std::vector<float>& high = audioByPitch.rbegin()->second;
    EXPECT_GT(Peak(high, 0), 0.0f) << "the counter sound is heard";
    EXPECT_GT(ZeroCrossings(high) * low.size(), ZeroCrossings(low) * high.size()) << "its pitch rises";
    EXPECT_EQ(dialog.mShownLevelScore, logic.mScore[0]);
    EXPECT_EQ(mBoard->mInterfaceMgr->mAdventureScore, dialog.mTotalScore);
    mGame->Ticks(1);

    // The content band shows the results' text over the board; the button sits where laid out.
    EXPECT_GT(CountDifferent(Pixels(mBoard->mX + 120, 150, 700, 500), boardOnly), 200);
    DialogButton* next = dialog.NoButton();
    ASSERT_TRUE(next->mVisible);
    EXPECT_EQ(next->mX, dialog.mX + dialog.mWidth / 2 - END_LEVEL_BUTTON_W / 2);
    const uint32_t buttonCentre = mGame->Pixel(Coords::Landscape, next->mX + next->mWidth / 2, next->mY + 5);
    EXPECT_NE(buttonCentre, 0xFF000000u);

    // Next Level: the board loads the level the adventure moved on to, from the stage catalogue.
    StageInfo* stage = app.Stages().GetStageInfo(app.mCurStage);
    ASSERT_NE(stage, nullptr);
    LevelInfo* nextLevel = stage->GetLevelInfo(app.mCurLevel);
    ASSERT_NE(nextLevel, nullptr);
    const std::string nextPath = GetLevelPath(nextLevel->mLevelName);
    mGame->Tap(Coords::Landscape, next->mX + next->mWidth / 2, next->mY + next->mHeight / 2);
    ASSERT_TRUE(mGame->RunUntil([&] { return mBoard->mLevelName == nextPath && !logic.mPegs.empty(); }, 50))
        << "the next level is loaded";
    EXPECT_FALSE(mBoard->mEndLevelDialogShown);
    EXPECT_TRUE(mGame->RunUntil([&] { return dialog.mWidgetManager == nullptr; }, 200))
        << "the results slide away";
}

// With the bundle's fonts and pictures, the results of each kind fit the dialog: its buttons lie
// inside it on the screen, the content area ends above them, and the master-stage view of a
// first play-through, which does not scroll, shows the stage's plate whole in the content area
// (the level's statistics below the plate stay out of that view by its clip).
TEST_F(EndLevelEndToEndTest, TheResultsOfEachKindFitTheirDialog)
{
    ASSERT_TRUE(StartGame()) << "no headless display";
    DaraduvovApp& app = mGame->App();
    app.mCurPlayer = app.Profiles().AddProfile("Ann");
    ASSERT_NE(app.mCurPlayer, nullptr);
    app.mCurStage = 0;
    app.mCurLevel = 4;
    mBoard = std::make_unique<Board>(BoardRoles::Of(app));
    app.mWidgetManager->AddWidget(mBoard.get());
    ASSERT_TRUE(mBoard->LoadLevel(WriteLevel("first", 10)));
    LogicMgr& logic = *mBoard->mLogicMgr;
    logic.mScore[0] = 987654;
    logic.mAdventurePlays = 1;
    struct Case
    {
        const char* mName;
        GameMode mGameMode;
        EndLevelMode mMode;
        bool mBeaten;
        int mAdventureWins;
        bool mDuel = false;
        // The second player: the computer's character or a friend at the same screen.
        const char* mOpponent = "";
        TrophyInfo* mChallenge = nullptr;
    };
    // A challenge of three levels and three lives with a score to reach.
    TrophyInfo challenge;
    challenge.mLevels = {"first", "first", "first"};
    challenge.mLives = 3;
    challenge.mScoreReq = 1500000;
    challenge.mSmallDesc = L"Score 1,500,000 points";
    mBoard->mChallengeTriesLeft = 2;
    mBoard->mChallengeLevel = 1;
    const Case cases[] = {
        {"master stage", GAMEMODE_ADVENTURE, END_MODE_ADVENTURE_WON, true, 0},
        {"adventure won", GAMEMODE_ADVENTURE, END_MODE_ADVENTURE_WON, true, 1},
        {"adventure lost", GAMEMODE_ADVENTURE, END_MODE_TRY_AGAIN, false, 1},
        {"quick play", GAMEMODE_QUICKPLAY, END_MODE_RESULTS, true, 1},
        {"duel against the computer", GAMEMODE_DUEL, END_MODE_RESULTS, true, 1, true, "Pelko"},
        {"duel against a friend", GAMEMODE_DUEL, END_MODE_RESULTS, true, 1, true, "Player2"},
        {"challenge lost", GAMEMODE_CHALLENGE, END_MODE_TRY_AGAIN, false, 1, false, "", &challenge},
        {"challenge level lost", GAMEMODE_CHALLENGE, END_MODE_CONTINUE_CHALLENGE, false, 1, false, "",
         &challenge},
        {"challenge level done", GAMEMODE_CHALLENGE, END_MODE_LEVEL_DONE, true, 1, false, "", &challenge},
        {"challenge level passed", GAMEMODE_CHALLENGE, END_MODE_LEVEL_PASSED, true, 1, false, "", &challenge},
        {"challenge won", GAMEMODE_CHALLENGE, END_MODE_CHALLENGE_WON, true, 1, false, "", &challenge},
    };
    auto& dialog = static_cast<EndLevelDialog&>(*mBoard->mEndLevelDialog);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        app.mGameMode = c.mGameMode;
        mBoard->mGameMode = c.mGameMode;
        app.mCurPlayer->SetmAdventureWinCount(c.mAdventureWins);
        app.mCurPlayer->SetmLastStageStage(0);
        logic.mDuel = c.mDuel;
        logic.mScore[1] = c.mDuel ? 123456 : 0;
        logic.mPlayerName[0] = "Ann";
        logic.mPlayerName[1] = c.mOpponent;
        mBoard->mTrophy = c.mChallenge;
        if (c.mBeaten)
            logic.mGoalPegs.clear();
        mBoard->InitEndLevelDialog(c.mMode, false);
        EXPECT_EQ(dialog.mShowMasterStage, c.mAdventureWins == 0);
        const ZozuvaScrollWidget& area = *dialog.mScrollWidget;
        if (dialog.mShowMasterStage)
        {
            ASSERT_NE(IMAGE_DLG_MASTERSTAGE, nullptr);
            EXPECT_GE(END_LEVEL_ADV_WIN_DRAW_Y, 0);
            EXPECT_LE(END_LEVEL_ADV_WIN_DRAW_Y + IMAGE_DLG_MASTERSTAGE->GetHeight(), area.mHeight)
                << "the plate ends above the content area's end";
            EXPECT_LE(IMAGE_DLG_MASTERSTAGE->GetWidth(), area.mWidth);
        }
        for (const Widget* button :
             {static_cast<const Widget*>(dialog.YesButton()), static_cast<const Widget*>(dialog.NoButton())})
        {
            if (!button->mVisible)
                continue;
            EXPECT_GE(button->mY, dialog.mY + area.mY + area.mHeight) << "a button under the content area";
            EXPECT_LE(button->mY + button->mHeight, SCREEN_HEIGHT);
            EXPECT_GE(button->mX, dialog.mX);
            EXPECT_LE(button->mX + button->mWidth, dialog.mX + dialog.mWidth);
        }
    }
    mBoard->mTrophy = nullptr;

    // On the level that completes the adventure the content is measured as the adventure-complete
    // results, so the master-stage view shows the plate only down to their height: that ends
    // between the plate's card and its strip, whether or not the level paid a bonus for its try.
    app.mGameMode = mBoard->mGameMode = GAMEMODE_ADVENTURE;
    logic.mDuel = false;
    logic.mScore[1] = 0;
    logic.mGoalPegs.clear();
    PlayerInfo& player = *app.mCurPlayer;
    app.mCurStage = player.mLastStage;
    player.SetmAdventureWinCount(1);
    player.SetmLastStageStage(player.mLastStage + 1);
    player.SetmLastStageLevel(0);
    for (const int plays : {1, 4})
    {
        SCOPED_TRACE("played " + std::to_string(plays) + " times");
        logic.mAdventurePlays = plays;
        mBoard->InitEndLevelDialog(END_MODE_ADVENTURE_WON, false);
        ASSERT_TRUE(dialog.mShowMasterStage && dialog.mJustBeatAdventure);
        const int shown = dialog.mContentHeight - END_LEVEL_ADV_WIN_DRAW_Y;
        EXPECT_GE(shown, Content::kPlateCardRows) << "the plate's card shows whole";
        EXPECT_LT(shown, Content::kPlateStripTop) << "no piece of the plate's strip shows cut";
    }
}

// The dialogs that open over the board, with the bundle's fonts and pictures, pass the screen
// tour's layout checks: every widget on the screen and inside what holds it, captions that fit
// their buttons, no two pressable buttons over each other; and a dialog's own buttons stand inside
// its frame.
TEST_F(EndLevelEndToEndTest, TheDialogsOverTheBoardHoldTheirWidgets)
{
    ASSERT_TRUE(StartGame()) << "no headless display";
    DaraduvovApp& app = mGame->App();
    app.mCurPlayer = app.Profiles().AddProfile("Ann");
    ASSERT_NE(app.mCurPlayer, nullptr);
    app.mCurStage = 0;
    app.mCurLevel = 0;
    app.mGameMode = GAMEMODE_ADVENTURE;
    mBoard = std::make_unique<Board>(BoardRoles::Of(app));
    app.mWidgetManager->AddWidget(mBoard.get());
    ASSERT_TRUE(mBoard->LoadLevel(WriteLevel("first", 10)));
    LogicMgr& logic = *mBoard->mLogicMgr;
    auto dialog = [&](int id)
    {
        return [&app, id]() -> Widget* { return app.GetDialog(id); };
    };
    auto killDialog = [&](int id)
    {
        return [&app, id, this]
        {
            app.KillDialog(id);
            mBoard->mDialogUp = false;
        };
    };
    auto duel = [&](bool on)
    {
        logic.mDuel = on;
        mBoard->mGameMode = on ? GAMEMODE_DUEL : GAMEMODE_ADVENTURE;
    };
    struct Case
    {
        const char* mName;
        std::function<void()> mOpen;
        std::function<Widget*()> mShown;
        std::function<void()> mClose;
        // Long enough to come to rest; the wheel is pictured before it stops.
        int mTicks = 200;
    };
    const Case cases[] = {
        {"character selection",
         [&]
         {
             duel(false);
             mBoard->mGameMode = GAMEMODE_QUICKPLAY;
             mBoard->DoCharacterDialog(false);
         },
         dialog(DialogId::kCharacter), killDialog(DialogId::kCharacter)},
        {"select opponent",
         [&]
         {
             duel(true);
             mBoard->DoCharacterDialog(false);
         },
         dialog(DialogId::kCharacter), killDialog(DialogId::kCharacter)},
        {"stage dialog",
         [&]
         {
             duel(false);
             mBoard->DoStageDialog(false);
         },
         dialog(DialogId::kStage), killDialog(DialogId::kStage)},
        {"duel rules",
         [&]
         {
             // A new player's first duel: the level starts and the rules come first.
             app.mGameMode = GAMEMODE_DUEL;
             app.mCurPlayer->mNeedShowDuelRules = true;
             mBoard->Reset();
             ASSERT_TRUE(logic.mDuel);
             ASSERT_TRUE(mGame->RunUntil([&] { return app.GetDialog(DialogId::kGameTip) != nullptr; }, 3000));
         },
         dialog(DialogId::kGameTip), killDialog(DialogId::kGameTip)},
        {"Lucky Spin",
         [&]
         {
             duel(false);
             mBoard->DoSlotMachineDialog(nullptr, nullptr);
         },
         [&]() -> Widget*
         { return mBoard->IsSlotMachineDialogShown() ? mBoard->mSlotMachineDialog : nullptr; },
         [&] { mBoard->RemoveSlotMachineDialog(); }, 60},
        {"help pages",
         [&]
         {
             duel(false);
             app.ShowHelpScreen(false, false);
         },
         [&] { return app.mHelpScreen; }, [&] { app.EndHelpScreen(); }},
    };
    // The loading screen this start left under the board does not take part.
    if (app.mLoadingScreen != nullptr)
        app.mWidgetManager->RemoveWidget(app.mLoadingScreen);
    // The duel's opponent boxes are laid out from past the screen's left edge into the skill
    // boxes' column; their picture's clear ends keep what shows of them apart (as the tour allows).
    std::vector<ScreenAllowance> allowed;
    for (const char* check : {"outside-screen", "outside-parent", "overlap"})
        allowed.push_back({false, "select opponent", "ZozuvaCheckbox", check, "the opponent boxes' place"});
    ScreenChecker checker(allowed);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        c.mOpen();
        mGame->Ticks(c.mTicks);
        Widget* shown = c.mShown();
        ASSERT_NE(shown, nullptr);
        for (const ScreenFault& fault : checker.Check(c.mName, mGame->Shell()))
            if (fault.mCheck != "not-drawn" && fault.mCheck != "no-way-on" && fault.mCheck != "sound" &&
                fault.mCheck != "text")
                ADD_FAILURE() << fault.mWidget << ": " << fault.mCheck << ": " << fault.mWhat;
        // The frame is drawn round the dialog's striped fill; its buttons stand on that fill.
        if (auto* box = dynamic_cast<Dialog*>(shown))
        {
            for (const DialogButton* button : {box->mYesButton.get(), box->mNoButton.get()})
            {
                if (button == nullptr || !button->mVisible || button->mWidgetManager == nullptr)
                    continue;
                EXPECT_GE(button->mX, box->mX + DIALOG_FILL_MARGIN_LEFT);
                EXPECT_LE(button->mX + button->mWidth, box->mX + box->mWidth - DIALOG_FILL_MARGIN_RIGHT);
                const int fillBottom = box->mY + box->mHeight - DIALOG_FILL_MARGIN_BOTTOM;
                EXPECT_LE(button->mY + button->mHeight, fillBottom)
                    << "a button across the frame's bottom edge";
            }
        }
        c.mClose();
        mGame->Ticks(2);
    }
}

} // namespace
} // namespace Veze::Test
