// Focus, background and the restore record: a running board is paused and saved when the
// application stops being active, the settings and the record of where this run is are written,
// and the board and its looping sounds resume with the focus. Also the shut-down and the
// clean-up of every screen.
#include "game/app/DaraduvovApp.h"

#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/sound/SoundInstance.h"
#include "framework/util/Log.h"
#include "framework/util/TickCount.h"
#include "framework/widgets/Dialog.h"
#include "game/board/Ball.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/AppBoard.h"
#include "game/kit/ResourceIds.h"

namespace Veze
{
namespace
{

// Dialogs that belong to the screens and go with them, in the order they are killed.
constexpr int kScreenDialogIds[] = {DialogId::kCharacter, DialogId::kStage, DialogId::kGameSelect,
                                    DialogId::kReplayBrowser};

// The duel keys in the order they are written and read.
constexpr const char* kDuelKeys[] = {"mTwoPlayerWins0",   "mTwoPlayerWins1",    "mTwoPlayerFevers0",
                                     "mTwoPlayerFevers1", "mTwoPlayerPoints0",  "mTwoPlayerPoints1",
                                     "mTwoPlayerWinner",  "mTwoPlayerWinStreak"};

// A new looping instance of the sound, playing; null when there is no free channel.
SoundInstance* StartLoop(CoreAudioSoundManager* sounds, int soundId)
{
    SoundInstance* loop = sounds != nullptr && soundId >= 0
                              ? sounds->GetSoundInstance(static_cast<unsigned>(soundId))
                              : nullptr;
    if (loop != nullptr)
        loop->Play(true, true);
    return loop;
}

} // namespace

void DaraduvovApp::GotFocus()
{
    Win32Emulation::SetGenesis();
    VezeApp::GotFocus();
    if (mBoard == nullptr)
        return;
    ResumeAudioSFX();
    PauseBoard(false);
}

void DaraduvovApp::LostFocus()
{
    VezeApp::LostFocus();
    if (mBoard != nullptr)
        PauseBoard(true);
    WriteRestoreInfo();
    if (mSettingsRead)
        WriteToRegistry();
    if (GetDialog(DialogId::kOptions) != nullptr)
        CommitSettings();
    if (mCurPlayer != nullptr)
        mCurPlayer->SaveDetails();
    if (mBoard != nullptr && mGameMode != GAMEMODE_REPLAY && !mBoard->IsPlayingReplayFile())
        mBoard->SaveGame();
}

void DaraduvovApp::PauseBoard(bool pause)
{
    if (mBoard != nullptr)
        mBoard->Pause(pause);
}

void DaraduvovApp::ResumeAudioSFX()
{
    if (mBoard == nullptr)
        return;
    Ball* held = mBoard->GetHeldBall();
    for (Ball* ball : mBoard->GetFreeBalls())
    {
        if (ball != held)
            RestartBallLoops(ball);
    }
    if (held != nullptr)
        RestartBallLoops(held);
    mStoppedLoops.clear();
}

void DaraduvovApp::DetachBallLoops()
{
    if (mBoard == nullptr)
        return;
    std::vector<Ball*> balls = mBoard->GetFreeBalls();
    if (Ball* held = mBoard->GetHeldBall(); held != nullptr)
        balls.push_back(held);
    for (Ball* ball : balls)
    {
        if (ball == nullptr || (ball->mLightningSound == nullptr && ball->mFireballSound == nullptr))
            continue;
        mStoppedLoops.push_back({ball, ball->mLightningSound != nullptr, ball->mFireballSound != nullptr});
        // Stopping every sound releases the loops: the ball must not keep them.
        ball->mLightningSound = nullptr;
        ball->mFireballSound = nullptr;
    }
}

void DaraduvovApp::RestartBallLoops(Ball* ball)
{
    for (const StoppedLoops& stopped : mStoppedLoops)
    {
        if (stopped.mBall.get() != ball)
            continue;
        CoreAudioSoundManager* sounds = mSoundManager.get();
        // Lightning first, then fireball; without a free channel the ball stays without the loop.
        if (stopped.mLightning && ball->mLightningSound == nullptr)
            ball->mLightningSound = StartLoop(sounds, SOUND_LIGHTNING_LOOP);
        if (stopped.mFireball && ball->mFireballSound == nullptr)
            ball->mFireballSound = StartLoop(sounds, SOUND_FIREBALLLOOP);
        return;
    }
}

void DaraduvovApp::WriteRestoreInfo()
{
    if (mBoard != nullptr)
        mBoard->ReleaseSpeedUp();
    if (Dialog* characters = GetDialog(DialogId::kCharacter))
        characters->mIsDown = false;
    if (mSoundManager)
    {
        DetachBallLoops();
        mSoundManager->StopAllSounds();
    }
    if (mBoard != nullptr)
        WriteSetting("RestoreGameMode", mGameMode);
    WriteSetting("RestoreLocation", mBoard != nullptr ? 1 : 0);
    WriteSetting("RestoreGameLevelPack", mGameLevelPack);
    const int values[] = {mTwoPlayerWins[0],   mTwoPlayerWins[1],   mTwoPlayerFevers[0], mTwoPlayerFevers[1],
                          mTwoPlayerPoints[0], mTwoPlayerPoints[1], mTwoPlayerWinner,    mTwoPlayerWinStreak};
    for (size_t i = 0; i < std::size(kDuelKeys); ++i)
        WriteSetting(kDuelKeys[i], values[i]);
}

void DaraduvovApp::ReadRestoreInfo()
{
    mRestoreLocation = 0;
    RegistryReadInteger("RestoreLocation", &mRestoreLocation);
    if (mRestoreLocation == 1)
    {
        int mode = mRestoreGameMode;
        if (RegistryReadInteger("RestoreGameMode", &mode))
            mRestoreGameMode = static_cast<GameMode>(mode);
    }
    RegistryReadInteger("RestoreGameLevelPack", &mRestoreLevelPack);
    int* const fields[] = {&mTwoPlayerWins[0],   &mTwoPlayerWins[1],   &mTwoPlayerFevers[0],
                           &mTwoPlayerFevers[1], &mTwoPlayerPoints[0], &mTwoPlayerPoints[1],
                           &mTwoPlayerWinner,    &mTwoPlayerWinStreak};
    for (size_t i = 0; i < std::size(kDuelKeys); ++i)
        RegistryReadInteger(kDuelKeys[i], fields[i]);
}

void DaraduvovApp::CleanupScreens(bool board, bool mainMenu)
{
    if (board)
    {
        if (mBoard != nullptr)
        {
            mBoard->LeaveSavedGame();
            mBoard->NotifyRemoving();
        }
        CleanupScreen(mBoard);
        mBoard = nullptr;
        mStoppedLoops.clear();
    }
    if (mainMenu && mMainMenu != nullptr)
    {
        CleanupScreen(mMainMenu);
        mMainMenu = nullptr;
    }
    Widget** const screens[] = {&mHelpScreen,      &mProgressScreen, &mLevelScreen,          &mLoadingScreen,
                                &mTrophyScreen,    &mStoryScreen,    &mAdventureScreen,      &mTrophyRoom,
                                &mMoreGamesScreen, &mCreditsScreen,  &mUpdateAvailibleScreen};
    for (Widget** screen : screens)
    {
        CleanupScreen(*screen);
        *screen = nullptr;
    }
    for (int id : kScreenDialogIds)
        KillDialog(id);
}

void DaraduvovApp::Shutdown()
{
    if (!mShutdown)
        VezeApp::Shutdown();
    CleanupScreens(true, true);
    // The rate prompt is no screen of the clean-up: it goes with the application.
    CleanupScreen(mRateView);
    mRateView = nullptr;
    mWidgetMover->Clear();
    DeleteGroupsOfLeftScreens();
}

} // namespace Veze
