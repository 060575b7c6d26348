// Music control, the per-tick update and the switching of screens with slides: the screens that
// leave slide off with the widget mover and the new one slides in from the direction of the
// last one that left.
#include "game/app/DaraduvovApp.h"

#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/dialogs/RateViewController.h"
#include "game/kit/AppBoard.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/screens/MainMenu.h"

namespace Veze
{

void DaraduvovApp::PlayMusic(int id, bool loop)
{
    const int previous = mCurMusicTrack;
    mCurMusicTrack = id;
    if (!mMusicInterface)
        return;
    if (previous != id)
        mMusicInterface->StopMusic();
    mMusicInterface->PlayMusic(id, loop);
}

void DaraduvovApp::PlayMenuMusic()
{
    if (mMenuMusicOn)
        return;
    PlayMusic(kTrackMenu, true);
    mMenuMusicOn = true;
}

void DaraduvovApp::StopMusic()
{
    mMenuMusicOn = false;
    if (mMusicInterface)
        mMusicInterface->StopMusic(0.0f);
}

bool DaraduvovApp::UpdateFrames()
{
    VezeApp::UpdateFrames();
    // After the tree's update and the tick's deferred deletions.
    mWidgetMover->Update();
    DeleteGroupsOfLeftScreens();
    // Making a large picture's texture takes a good part of a frame: one a frame at most.
    if ((!mPrefetchGroups.empty() || !mPrefetchBackground.empty()) && mPrefetchPass != mProcessCount)
    {
        mPrefetchPass = mProcessCount;
        PrefetchStep();
    }
    OpenWaitingLevelScreen();
    TellFileWriteError();
    TellPlayersSetAside();
    return true;
}

void DaraduvovApp::CheckScrollOff(Widget* widget, WidgetScroll dir, bool remove)
{
    if (widget == nullptr)
        return;
    mWidgetMover->ScrollOff(widget, dir, remove);
    if (dir != SCROLL_NONE)
        mPendingScrollDir = dir;
}

void DaraduvovApp::ScrollOn(Widget* widget)
{
    if (mPendingScrollDir != SCROLL_NONE)
        mWidgetMover->ScrollOn(widget, mPendingScrollDir);
}

void DaraduvovApp::CleanupScreen(Widget* widget)
{
    if (widget == nullptr || mWidgetMover->WillRemove(widget))
        return;
    mWidgetMover->RemoveWidget(widget);
    mWidgetManager->RemoveWidget(widget);
    SafeDeleteWidget(widget);
}

void DaraduvovApp::ResetTwoPlayerStats()
{
    for (int player = 0; player < 2; ++player)
    {
        mTwoPlayerWins[player] = 0;
        mTwoPlayerFevers[player] = 0;
        mTwoPlayerPoints[player] = 0;
        mTwoPlayerStats[player].Reset();
    }
    mTwoPlayerWinStreak = 0;
    mTwoPlayerWinner = -1;
}

void DaraduvovApp::ShowMainMenu()
{
    if (mSoundManager)
        mSoundManager->StopAllSounds();
    if (!mMenuMusicOn)
        StopMusic();
    ResetTwoPlayerStats();
    // Back at the menu, no board read ahead is coming.
    ReleasePrefetchedSkin();
    if (mMainMenu != nullptr)
    {
        CleanupScreens(true, false);
        PlayMenuMusic();
        mWidgetManager->SetFocus(mMainMenu);
        mMainMenu->mUpdateCnt = 0;
        ShowGameCenterLogin(true);
        return;
    }
    // With nothing on screen the menu drops in from above; after the loading screen it pushes in
    // from the right, after any other screen from the left.
    mPendingScrollDir = SCROLL_DOWN;
    CheckScrollOff(mLoadingScreen, SCROLL_LEFT, true);
    Widget* const fromRight[] = {mLevelScreen,     mTrophyScreen, mStoryScreen,
                                 mAdventureScreen, mTrophyRoom,   mMoreGamesScreen,
                                 mCreditsScreen,   mBoard,        mProgressScreen};
    for (Widget* screen : fromRight)
        CheckScrollOff(screen, SCROLL_RIGHT, true);
    // The options dialog leaves diagonally.
    if (auto* options = dynamic_cast<ZozuvaDialog*>(GetDialog(DialogId::kOptions)))
        options->mScrollDriftX = 40;
    CleanupScreens(true, true);
    FinishOptionsDialog(true, true);
    mMainMenu = new MainMenu(*this, *this, *this, *this, *this, *this, *this, *this, Position(), Settings());
    mMainMenu->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mMainMenu);
    mWidgetManager->SetFocus(mMainMenu);
    ScrollOn(mMainMenu);
    // A question or notice that came up while the last screen was leaving (a player's file that
    // could not be written as the name was stamped) stays above the menu, where it can be answered.
    for (Dialog* dialog : mDialogList)
        if (dialog->IsModal())
            mWidgetManager->BringToFront(dialog);
    BringDialogsToFront();
    if (mCurPlayer == nullptr)
        DoCreateUserDialog();
    else if (IsGameCenterAvailable())
        ShowGameCenterLogin(true);
    if (RATE_NOTE_FLAG != 0)
        CheckConditionsToRate();
    if (auto* rate = dynamic_cast<RateViewController*>(mRateView); rate != nullptr && rate->mAnswered)
    {
        CleanupScreen(rate);
        mRateView = nullptr;
    }
}

} // namespace Veze
