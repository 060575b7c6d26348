// The whole-game fixture: start, restart, the way to the main menu, and a player's shots.
#include "tests/e2e/WholeGame.h"

#include "framework/util/MathUtil.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerFiles.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/board/Gun.h"
#include "game/kit/ZozuvaCheckbox.h"
#include "game/dialogs/CharacterDialog.h"
#include "game/dialogs/EditDialog.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/NewUserDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/dialogs/ReplayDialog.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"
#include "game/rules/Board.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "tests/support/SourceRoot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Veze::Test
{
namespace
{

constexpr float kPi = 3.14159265f;
// One notch of the mouse wheel turns the aim by 0.1 degree.
constexpr float kNotch = 0.1f * 0.017453292f;
// Ticks from the search to its ball's leaving: room for the aim's taps and notches, the
// launcher's turn, the steady window and the cocking delay.
constexpr int kShotLead = 120;

// The difference of two launcher angles, in (-pi, pi].
float AngleDifference(float to, float from)
{
    float d = std::fmod(to - from, 2 * kPi);
    if (d > kPi)
        d -= 2 * kPi;
    if (d <= -kPi)
        d += 2 * kPi;
    return d;
}

} // namespace

void WholeGameTest::SetUp()
{
    DaraduvovApp::mGameLevelPack = 0;
}

void WholeGameTest::TearDown()
{
    mGame.reset();
    DaraduvovApp::mGameLevelPack = 0;
}

LoadingScreen* WholeGameTest::Launch()
{
    GameDriverOptions options;
    options.mBundleDir = BundleDir();
    options.mHome = mHome.Path();
    options.mWallClock = 1700000000;
    mGame = std::make_unique<GameDriver>(options);
    if (!mGame->Start())
        return nullptr;
    mGame->WaitForLoadingThread();
    auto* loading = dynamic_cast<LoadingScreen*>(App().mLoadingScreen);
    if (loading == nullptr)
        return nullptr;
    if (!mGame->RunUntil([&] { return loading->mPlayButton->mVisible; }, 300))
        return nullptr;
    return loading;
}

void WholeGameTest::Quit()
{
    mGame->Quit();
    mGame.reset();
    DaraduvovApp::mGameLevelPack = 0;
}

void WholeGameTest::CloseWindow()
{
    mGame->CloseWindow();
    mGame.reset();
    DaraduvovApp::mGameLevelPack = 0;
}

MainMenu* WholeGameTest::MenuAtRest()
{
    DaraduvovApp& app = App();
    if (!mGame->RunUntil([&] { return app.mMainMenu != nullptr && app.mMainMenu->mX == 0; }, 600))
        return nullptr;
    return dynamic_cast<MainMenu*>(app.mMainMenu);
}

MainMenu* WholeGameTest::FirstStart(const std::string& name)
{
    LoadingScreen* loading = Launch();
    if (loading == nullptr)
        return nullptr;
    DaraduvovApp& app = App();
    EXPECT_EQ(app.mCurPlayer, nullptr) << "a new home has no player";
    mGame->TapWidget(*loading->mPlayButton);
    auto* certificate = dynamic_cast<NewUserDialog*>(app.GetDialog(DaraduvovApp::kCreateUserDialogId));
    if (certificate == nullptr)
        return nullptr;
    if (!mGame->RunUntil([&] { return !certificate->mFocusPending; }, 300))
        return nullptr;
    mGame->Type(name);
    mGame->PressReturn();
    return MenuAtRest();
}

MainMenu* WholeGameTest::StartAgain()
{
    LoadingScreen* loading = Launch();
    if (loading == nullptr)
        return nullptr;
    mGame->TapWidget(*loading->mPlayButton);
    return MenuAtRest();
}

bool WholeGameTest::SaveInstantReplay(Board& board, const std::wstring& caption)
{
    const TRect<int>& corner = board.mReplayRect;
    mGame->Tap(Coords::Landscape, board.mX + corner.mX + corner.mWidth / 2, board.mY + corner.mY + corner.mHeight / 2);
    auto* bar = static_cast<ReplayDialog*>(board.mReplayDialog);
    if (!mGame->RunUntil([&] { return bar->mWidgetManager != nullptr && !bar->IsScrolling(); }, 3000))
        return false;
    mGame->TapWidget(*bar->mButtons[ReplayDialog::kSaveId]);
    auto* edit = dynamic_cast<EditDialog*>(RestingDialog(ReplayDialog::kSaveDialogId));
    if (edit == nullptr)
        return false;
    edit->SetString(caption);
    mGame->TapWidget(*edit->mYesButton);
    return true;
}

ZozuvaDialog* WholeGameTest::RestingDialog(int id)
{
    DaraduvovApp& app = App();
    if (!mGame->RunUntil([&] { return app.GetDialog(id) != nullptr; }, 300))
        return nullptr;
    auto* dialog = dynamic_cast<ZozuvaDialog*>(app.GetDialog(id));
    if (dialog != nullptr)
    {
        EXPECT_TRUE(mGame->RunUntil([&] { return !dialog->IsScrolling(); }, 300)) << id;
    }
    return dialog;
}

OptionsDialog* WholeGameTest::OptionsFromMenu(MainMenu& menu)
{
    mGame->TapWidget(*menu.mOptionsButton);
    return dynamic_cast<OptionsDialog*>(RestingDialog(OptionsDialog::kDialogId));
}

OptionsDialog* WholeGameTest::OptionsFromBoard(Board& board)
{
    mGame->TapWidget(*board.mOptionsButton);
    return dynamic_cast<OptionsDialog*>(RestingDialog(OptionsDialog::kDialogId));
}

void WholeGameTest::NextLevelFromTheMenu(Board& board)
{
    OptionsDialog* options = OptionsFromBoard(board);
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->mRestartButton->mLabel, L"Next Level");
    mGame->TapWidget(*options->mRestartButton);
}

Board* WholeGameTest::BoardReadyToAim(bool againstComputer)
{
    DaraduvovApp& app = App();
    if (!mGame->RunUntil([&] { return dynamic_cast<Board*>(app.mBoard) != nullptr; }, 600))
        return nullptr;
    auto* board = dynamic_cast<Board*>(app.mBoard);
    LogicMgr& logic = *board->mLogicMgr;
    if (!mGame->RunUntil([&] { return board->mX == 0; }, 600))
        return nullptr;
    // The level's introduction is tapped away; the stage's story, the duel's rules and the
    // character choice are answered on their buttons.
    for (int tries = 0; tries < 40 && !ReadyToAim(logic); ++tries)
    {
        auto* notice = dynamic_cast<ZozuvaDialog*>(app.GetDialog(DaraduvovApp::kDuelRulesDialogId));
        if (notice == nullptr)
            notice = dynamic_cast<ZozuvaDialog*>(app.GetDialog(DaraduvovApp::kStageDialogId));
        if (notice != nullptr)
        {
            if (!notice->IsScrolling() && notice->mYesButton != nullptr && notice->mYesButton->mVisible)
                mGame->TapWidget(*notice->mYesButton);
        }
        else if (auto* characters = dynamic_cast<CharacterDialog*>(app.GetDialog(CharacterDialog::kDialogId)))
        {
            if (!characters->IsScrolling())
            {
                if (againstComputer && characters->mPage == 0 && characters->mPlayComputerRadio != nullptr &&
                    characters->mPlayComputerRadio->mVisible)
                {
                    mGame->TapWidget(*characters->mPlayComputerRadio);
                    // NEXT lies clear of the choices on the page.
                    const TRect<int> next(characters->mNextButton->mX, characters->mNextButton->mY,
                                          characters->mNextButton->mWidth, characters->mNextButton->mHeight);
                    for (ZozuvaCheckbox* radio : characters->mDifficultyRadios)
                        EXPECT_FALSE(next.Intersects(TRect<int>(radio->mX, radio->mY, radio->mWidth, radio->mHeight)))
                            << "NEXT under a difficulty choice";
                    mOpponentChosen = characters->mPlayComputerRadio->mChecked;
                }
                if (characters->mDoneButton != nullptr && characters->mDoneButton->mVisible)
                    mGame->TapWidget(*characters->mDoneButton);
                else if (characters->mNextButton != nullptr && characters->mNextButton->mVisible)
                    mGame->TapWidget(*characters->mNextButton);
            }
        }
        else if (logic.mState == LOGIC_INITLEVEL)
        {
            mGame->Tap(Coords::Landscape, 512, 700);
        }
        mGame->RunUntil([&] { return ReadyToAim(logic); }, 100);
    }
    return ReadyToAim(logic) ? board : nullptr;
}

WholeGameTest::SearchedShot WholeGameTest::SearchShot(Board& board)
{
    AIMgr& ai = *board.mAIMgr;
    LogicMgr& logic = *board.mLogicMgr;
    const Gun& gun = *board.mGun.get();
    AIMgr::mSkillLevel = 10;
    // The whole search within one tick; the launcher is left to the player: a turn delay keeps the
    // search from aiming and firing in the tick it ends, and the driver stops it there.
    ai.mFramesPerUpdate = 2000;
    ai.mTurnDelay = 30;
    // The copy is made between two ticks, as the rules make the computer's own in the next one;
    // its moving objects are moved on by the advance, and a turn delay adds a tick to the advance
    // given. The ball then leaves in the rules of the tick that many ticks after the next, as the
    // launcher counts it.
    ai.BeginThinking(false, logic.mAimAngle, AIMgr::kComputer, kShotLead - 1);
    const int leaveTick = gun.mUpdateCnt + kShotLead;
    EXPECT_TRUE(mGame->RunUntil([&] { return ai.mFrameCounter >= ai.mFrameBudget; }, 600));
    const float angle = ai.mChosenAngle;
    ai.mThinking = false;
    return {angle, leaveTick};
}

void WholeGameTest::AimAt(Board& board, float angle)
{
    LogicMgr& logic = *board.mLogicMgr;
    const Gun& gun = *board.mGun.get();
    const TRect<int> play = board.GetScreenPlayRect();
    if (std::fabs(AngleDifference(angle, logic.mAimAngle)) <= kNotch / 2)
        return;
    float toward = angle;
    for (int step = 0; step < 8; ++step)
    {
        // The farthest point of the play field along the direction (board units).
        const float dx = std::cos(toward);
        const float dy = -std::sin(toward);
        float reach = 1000;
        if (dx > 0.01f)
            reach = std::min(reach, (640 - gun.mCenterX) / dx);
        if (dx < -0.01f)
            reach = std::min(reach, (10 - gun.mCenterX) / dx);
        if (dy > 0.01f)
            reach = std::min(reach, (590 - gun.mCenterY) / dy);
        // Nearer the launcher where the point would fall off the screen (the field's far edge lies
        // below it on some boards) or on the board's replay, fast-forward or dial corners, whose
        // taps mean something else (a tap on the replay corner replays the last shot).
        int x = 0;
        int y = 0;
        for (;; reach *= 0.9f)
        {
            x = play.mX + static_cast<int>(std::lround(BoardToScreen(gun.mCenterX + reach * dx)));
            y = play.mY + static_cast<int>(std::lround(BoardToScreen(gun.mCenterY + reach * dy)));
            const bool onScreen = board.mX + x >= 0 && board.mX + x < 1024 && board.mY + y >= 0 && board.mY + y < 768;
            if (reach < 60 || (onScreen && !board.mReplayRect.Contains(x, y) &&
                               !board.mFastForwardRect.Contains(x, y) && !board.mDialObj->mRect.Contains(x, y)))
                break;
        }
        mGame->Tap(Coords::Landscape, board.mX + x, board.mY + y);
        mGame->TicksWithoutFrame(1);
        EXPECT_FALSE(logic.mReplayRunning) << "an aiming tap fell on the replay corner";
        const float error = AngleDifference(angle, logic.mAimAngle);
        if (std::fabs(error) < 2 * kNotch)
            break;
        toward += error;
    }
    // A tap's pixel is a large turn near the launcher: the wheel's notches close the rest, while
    // a notch brings the aim nearer.
    for (int notch = 0; notch < 60; ++notch)
    {
        const float before = logic.mAimAngle;
        const float error = AngleDifference(angle, before);
        if (std::fabs(error) <= kNotch / 2)
            break;
        mGame->Wheel(error > 0 ? 1 : -1);
        mGame->TicksWithoutFrame(1);
        if (logic.mAimAngle == before)
            break;
    }
}

bool WholeGameTest::FireAt(Board& board, float angle, int leaveTick)
{
    LogicMgr& logic = *board.mLogicMgr;
    const Gun& gun = *board.mGun.get();
    AimAt(board, angle);
    // A release fires the launcher's steady angle (the one it held for 30 ticks) while that was
    // confirmed less than 10 ticks before: the press waits until the launcher has turned to the
    // aim and that window has passed, or the steady angle is the aim itself.
    const auto standsAtTheAim = [&]
    {
        return gun.mAngle == logic.mAimAngle && gun.mTargetAngle == gun.mAngle &&
               (gun.mSteadyAngle == gun.mAngle || gun.mUpdateCnt - gun.mSteadyTick >= 10);
    };
    EXPECT_TRUE(mGame->RunUntil(standsAtTheAim, 100)) << "the launcher stands at the aim";
    // A press taken before the tick the launcher counts as C fires the ball in its count C + 8.
    constexpr int kCockTicks = 8;
    if (leaveTick >= 0)
    {
        EXPECT_LE(gun.mUpdateCnt, leaveTick - kCockTicks) << "the aim took longer than the search foresaw";
        mGame->RunUntil([&] { return gun.mUpdateCnt >= leaveTick - kCockTicks; }, kShotLead);
    }
    const float aimed = gun.mAngle;
    EXPECT_LE(std::fabs(AngleDifference(aimed, angle)), kNotch / 2 + 1e-5f)
        << "aimed " << aimed << " for " << angle;
    mGame->TapWidget(*board.mFireButton);
    if (!mGame->RunUntil([&] { return logic.mState != LOGIC_AIMING; }, 100))
        return false;
    // The hidden helper of a struggling adventure player turns the aim by 3 milliradians at most
    // while the launcher cocks.
    if (logic.mStealthHelperShot)
        EXPECT_LE(std::fabs(AngleDifference(gun.mShotAngle, aimed)), 0.0031f)
            << "a helped shot: " << gun.mShotAngle;
    else
        EXPECT_EQ(gun.mShotAngle, aimed) << "the ball leaves at the angle aimed";
    if (leaveTick >= 0)
        EXPECT_EQ(gun.mUpdateCnt - 1, leaveTick) << "the ball leaves at the tick the search foresaw";
    return true;
}

bool WholeGameTest::TakeShot(Board& board)
{
    LogicMgr& logic = *board.mLogicMgr;
    if (!FireSearched(board, SearchShot(board)))
        return false;
    return mGame->RunUntil([&] { return ReadyToAim(logic) || logic.mState == LOGIC_LEVELDONE; }, 30000);
}

bool WholeGameTest::PlayLevelToItsEnd(Board& board, int maxShots)
{
    LogicMgr& logic = *board.mLogicMgr;
    for (int shot = 0; shot < maxShots && logic.mState != LOGIC_LEVELDONE; ++shot)
        if (!TakeShot(board))
            return false;
    return logic.mState == LOGIC_LEVELDONE;
}

EndLevelDialog* WholeGameTest::ResultsAtRest(Board& board)
{
    LogicMgr& logic = *board.mLogicMgr;
    // The rules hold their state's tick count at 0 while a ribbon waits, so the taps keep their
    // own count.
    int waited = 0;
    const bool shown = mGame->RunUntil(
        [&]
        {
            if (logic.mEndRewardShowing && ++waited % 50 == 0)
                mGame->Tap(Coords::Landscape, 512, 400);
            return board.mEndLevelDialogShown;
        },
        6000);
    EXPECT_TRUE(shown) << "state " << logic.mState;
    if (!shown)
        return nullptr;
    auto& results = static_cast<EndLevelDialog&>(*board.mEndLevelDialog);
    EXPECT_TRUE(mGame->RunUntil([&] { return !results.IsScrolling(); }, 600));
    if (ZozuvaDialog* name = RestingDialog(DaraduvovApp::kHighScoreEntryDialogId))
        mGame->TapWidget(*name->mYesButton);
    return &results;
}

bool WholeGameTest::PageAtRest(Widget*& slot)
{
    DaraduvovApp& app = App();
    return mGame->RunUntil(
        [&] { return slot != nullptr && slot->mX == 0 && app.Mover().GetWidgetData(slot, false) == nullptr; },
        600);
}

Board* WholeGameTest::PlayLevel(GameMode mode, int pack, int stage, int level)
{
    DaraduvovApp& app = App();
    app.SetLevelPack(pack);
    app.mGameMode = mode;
    app.mCurStage = stage;
    app.mCurLevel = level;
    app.ShowBoard({.mReset = true});
    return BoardReadyToAim();
}

bool WholeGameTest::WinningShot(Board& board)
{
    LogicMgr& logic = *board.mLogicMgr;
    const SearchedShot shot = SearchShot(board);
    logic.mGoalPegs.clear();
    logic.mOtherPegs.clear();
    return FireSearched(board, shot) &&
           mGame->RunUntil([&] { return logic.mState == LOGIC_LEVELDONE; }, 30000);
}

void WholeGameTest::KillNow()
{
    WaitForPlayerFiles();
    const std::filesystem::path home(mHome.Path());
    const std::filesystem::path kept = home.string() + "-killed";
    std::filesystem::remove_all(kept);
    std::filesystem::copy(home, kept, std::filesystem::copy_options::recursive);
    Quit();
    std::filesystem::remove_all(home);
    std::filesystem::rename(kept, home);
}

Board* WholeGameTest::PlayNow()
{
    LoadingScreen* loading = Launch();
    EXPECT_NE(loading, nullptr);
    if (loading == nullptr)
        return nullptr;
    mGame->TapWidget(*loading->mPlayButton);
    mGame->Ticks(1);
    if (auto* board = dynamic_cast<Board*>(App().mBoard))
        return board;
    EXPECT_NE(MenuAtRest(), nullptr);
    return nullptr;
}

} // namespace Veze::Test
