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
#include "game/app/AppBoard.h"
#include "game/app/ResourceIds.h"
#include "game/board/Ball.h"
#include "game/data/PlayerInfo.h"

namespace Veze
{
namespace
{

constexpr int kCharacterDialogId = 1;
constexpr int kOptionsDialogId = 19;
// Dialogs that belong to the screens and go with them, in the order they are killed.
constexpr int kScreenDialogIds[] = {1, 35, 45, 28};

// The duel keys in the order they are written and read.
constexpr const char* kDuelKeys[] = {"mTwoPlayerWins0",   "mTwoPlayerWins1",    "mTwoPlayerFevers0",
                                     "mTwoPlayerFevers1", "mTwoPlayerPoints0",  "mTwoPlayerPoints1",
                                     "mTwoPlayerWinner",  "mTwoPlayerWinStreak"};

// Gives the ball a new looping instance of the sound in place of the one it had. With no free
// channel the ball is left without a loop: the old instance was released with every other sound.
void RestartLoop(CoreAudioSoundManager* sounds, SoundInstance*& loop, int soundId)
{
    if (loop == nullptr)
        return;
    loop = sounds != nullptr && soundId >= 0 ? sounds->GetSoundInstance(static_cast<unsigned>(soundId))
                                             : nullptr;
    if (loop != nullptr)
        loop->Play(true, true);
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
    if (GetDialog(kOptionsDialogId) != nullptr)
        CommitSettings();
    if (mCurPlayer != nullptr)
        mCurPlayer->SaveDetails();
    if (mBoard != nullptr && mGameMode != GAMEMODE_REPLAY && !mBoard->IsPlayingReplayFile())
        mBoard->SaveGame();
}

void DaraduvovApp::AppEnteredBackground()
{
    OutputDebugStringA("DaraduvovApp::AppEnteredBackground");
    WriteRestoreInfo();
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
    CoreAudioSoundManager* sounds = mSoundManager.get();
    Ball* held = mBoard->GetHeldBall();
    for (Ball* ball : mBoard->GetFreeBalls())
    {
        if (ball == held)
            continue;
        RestartLoop(sounds, ball->mLightningSound, SOUND_LIGHTNING_LOOP);
        RestartLoop(sounds, ball->mFireballSound, SOUND_FIREBALLLOOP);
    }
    if (held != nullptr)
    {
        RestartLoop(sounds, held->mLightningSound, SOUND_LIGHTNING_LOOP);
        RestartLoop(sounds, held->mFireballSound, SOUND_FIREBALLLOOP);
    }
}

void DaraduvovApp::WriteRestoreInfo()
{
    if (mBoard != nullptr)
        mBoard->ReleaseSpeedUp();
    if (Dialog* characters = GetDialog(kCharacterDialogId))
        characters->mIsDown = false;
    if (mSoundManager)
        mSoundManager->StopAllSounds();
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
            if (mBoard->NeedSaveGame())
                mBoard->SaveGame();
            mBoard->NotifyRemoving();
        }
        CleanupScreen(mBoard);
        mBoard = nullptr;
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
    mWidgetMover->Clear();
}

} // namespace Veze
