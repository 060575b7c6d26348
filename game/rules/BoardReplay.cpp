// Shot replays on the play field: each shot's start is kept as a sync point (the board record and
// its pointer table, later followed by the shot's click block); playing it back restores that
// record, feeds the recorded presses and ball tracks, and keeps the live game aside as one more
// sync point that is put back when the replay ends. The replay bar stands at the board's right
// edge while a replay plays.
#include "framework/app/VezeAppBase.h"
#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataWriter.h"
#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/data/GameManagers.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/Replays.h"
#include "game/data/StageMgr.h"
#include "game/kit/DialogIds.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/MarqueeWidget.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

namespace Veze
{

DataWriter* Board::GetSyncPoint()
{
    DataWriter* point = new DataWriter();
    point->OpenMemory(32);
    DataSync sync(*point);
    SyncState(sync);
    sync.SyncPointers();
    return point;
}

bool Board::SetSyncPoint(DataWriter* point, bool withClicks)
{
    if (point == nullptr)
        return false;
    try
    {
        DataReader reader;
        reader.OpenMemory(point->GetDataPtr(), point->GetDataLen(), false);
        // The record's floats and its click block's (the ball tracks) alike.
        reader.SetFloatLimit(kMaxRecordFloat);
        DataSync sync(reader);
        SyncState(sync);
        const int version = sync.GetVersion();
        if (withClicks)
        {
            // A point without a click block (or without tracks) plays back without the live
            // game's input.
            mLogicMgr->mClicks.clear();
            mLogicMgr->mBallPositions.clear();
            if (version >= 6 && reader.GetBytesLeft() >= 1)
                mLogicMgr->SyncClickTimes(sync);
        }
        sync.SyncPointers();
        // Such records have no ball ids; their tracks were numbered from 0.
        if (version < 29 && !mBalls.empty())
            mBalls.front()->mBallId = 0;
        // A replay never starts zoomed in.
        if (version >= 83 && mZoomedIn)
        {
            mZoomedIn = false;
            mZoomUiTicks = 0;
            mFeverZoom = false;
            mZoom = 0;
            SetSlowMo(false, 1000);
        }
    }
    catch (const DataReaderException&)
    {
        return false;
    }
    MarkDirty();
    return true;
}

void Board::GetReplayPoint()
{
    mSyncPoints.push_back(GetSyncPoint());
    while (mSyncPoints.size() >= 2)
    {
        delete mSyncPoints.front();
        mSyncPoints.pop_front();
    }
}

void Board::DeleteReplays(bool keepLive)
{
    if (!keepLive)
    {
        delete mLiveSyncPoint;
        mLiveSyncPoint = nullptr;
    }
    for (DataWriter* point : mSyncPoints)
        delete point;
    mSyncPoints.clear();
}

void Board::ShowReplay(int index)
{
    if (index < 0)
        index = static_cast<int>(mSyncPoints.size()) - 1;
    if (index < 0 || index >= static_cast<int>(mSyncPoints.size()) || mSyncPoints[index] == nullptr)
        return;
    if (mLiveSyncPoint == nullptr)
    {
        mLiveSyncPoint = GetSyncPoint();
        if (mLogicMgr->mState == LOGIC_SHOT)
            mLogicMgr->WriteClickTimes();
    }
    if (SetSyncPoint(mSyncPoints[index], true))
    {
        // A finger on the dial, or its spin, belongs to the live game: neither turns the
        // launcher of the replay, nor the live one when it comes back.
        mDialObj->Release();
        mReplaySkipTicks = 50;
        mEndLevelDialog->SetVisible(false);
        ShowReplayDialog();
        return;
    }

    // The board holds a record read part way: the live game goes back at once, so that nothing
    // half read is shown or played behind the message.
    if (mLiveSyncPoint != nullptr)
    {
        RestoreLiveGame();
        delete mLiveSyncPoint;
        mLiveSyncPoint = nullptr;
    }
    DeleteReplays(true);
    Pause(true);
    mQuestions.DoDialogScroll(DialogId::kReplayLoadError, true,
                              Localized(GetAppServices(), 20, L"Replay Load Error"),
                              Localized(GetAppServices(), 21, L"There was an error loading the replay."),
                              Localized(GetAppServices(), 22, L"Ok"), 3);
    if (mReplayMode)
        EndReplay();
}

// Plays the replay file read last from its first shot, with the bar in its replay mode. The bar
// stands in place from the replay's first frame: whatever slide an earlier replay left it in is
// stopped, and the replay puts it back in the tree where it belongs.
void Board::PlayReplayFile()
{
    mPlayingReplayFile = true;
    mReplayMode = true;
    RemoveFromWidgetTree(mReplayDialog);
    mReplayDialog->CancelScroll();
    mReplayDialog->SetMode(mPlayingReplayFile, mSyncPoints.size() > 1, true);
    ShowReplay(0);
    mReplayDialog->mCurReplayIndex = 0;
}

// A replay chosen from the replay list, its file read: the bar in its replay mode, the score
// pods shown with their marquees run once, and the first shot started.
void Board::PlayReplayFromList()
{
    mPlayingReplayFile = false;
    RemoveFromWidgetTree(mReplayDialog);
    mReplayDialog->SetMode(mReplayMode, mSyncPoints.size() > 1, true);
    for (MarqueeWidget* marquee : {mLeftMarquee, mRightMarquee})
    {
        marquee->Resume();
        marquee->SetRepeats(0);
        marquee->SetVisible(true);
    }
    mStageNumPending = true;
    ShowReplay(0);
    mReplayDialog->mCurReplayIndex = 0;
    mReplayButtonState = 2;
}

int Board::LoadedStage()
{
    const LevelInfo* level = mManagers.Stages().GetLevelInfoByName(GetLevelName());
    return level != nullptr ? level->mStageNum : -1;
}

// The bar shows in the tube's window (its buttons are drawn there), for an instant replay and a
// saved one alike.
void Board::ShowReplayDialog()
{
    mFastForward = false;
    mReplayHeld = false;
    mLogicMgr->mReplayRunning = true;
    mReplayButtonState = 2;
    mReplayDialog->StopBlinkingButtons();
    if (!IsReplayBarInTree())
    {
        PositionReplayDialog();
        if (!mReplayMode)
        {
            // The bar slides up into place from just below the board.
            mReplayDialog->DoScroll(-1);
            mReplayDialog->Move(mReplayDialog->mX, mHeight + 10);
        }
        AddToWidgetTree(mReplayDialog);
    }
    CheckShowReplayTip();
}

// The live game comes back as it was kept. The launcher keeps a last shot that a record does not
// hold, so the replayed shot is taken off it first: it belongs to the replay. A level's results
// are not filled again: the replay only hid them.
void Board::RestoreLiveGame()
{
    mGun->mShotAngle = mGun->mShotX = mGun->mShotY = mGun->mShotSpeed = 0;
    mReadingLiveGame = true;
    SetSyncPoint(mLiveSyncPoint, false);
    mReadingLiveGame = false;
}

void Board::EndReplay()
{
    LogicMgr& logic = *mLogicMgr;
    // Also asked with no replay on the board (a focus loss, the leave and restart questions):
    // the dial is let go only when a replay ends, so that a coast goes on across the others.
    if (mLiveSyncPoint != nullptr || (logic.mReplayRunning && !mReplayMode))
    {
        // Nothing done on the dial during the replay turns the live launcher.
        mDialObj->Release();
    }
    if (mLiveSyncPoint != nullptr)
    {
        // Cleared first: the rules keep the live shot's lucky-spin results only outside a replay.
        if (!mReplayMode)
            logic.mReplayRunning = false;
        RestoreLiveGame();
        delete mLiveSyncPoint;
        mLiveSyncPoint = nullptr;
    }
    else if (logic.mReplayRunning && !mReplayMode)
    {
        logic.mReplayRunning = false;
        if (logic.mState == LOGIC_NONE)
            logic.BeginTurn(false);
    }
    if (mReplayMode)
        return;
    if (IsReplayBarInTree())
    {
        RemoveFromWidgetTree(mReplayDialog);
        mReplayButtonState = 1;
        mInterfaceMgr->mReplayCoverLevel = 0;
    }
    if (mEndLevelDialog->mWidgetManager != nullptr)
        mEndLevelDialog->SetVisible(true);
}

void Board::EndInstantReplay()
{
    if (!mReplayMode && (mLiveSyncPoint != nullptr || mLogicMgr->mReplayRunning))
        EndReplay();
}

// The bar's done button in an instant replay: the live game back, aiming recomputed by the next
// update, the score pods shown again.
void Board::StopInstantReplay()
{
    EndReplay();
    mFireEnabled = false;
    mLeftMarquee->SetVisible(true);
    mRightMarquee->SetVisible(true);
    mReplayButtonState = 1;
}

void Board::ShowReplayBrowser()
{
    mReplays.DoReplayFileDialog(true);
}

bool Board::IsReplayBarInTree() const
{
    return mReplayDialog->mWidgetManager != nullptr;
}

bool Board::IsReplayBarVisible()
{
    return IsReplayBarInTree() && mReplayDialog->mVisible;
}

void Board::PositionReplayDialog()
{
    const int w = REPLAY_FRAME_W;
    const int h = mReplayDialog->GetPreferredHeight(w);
    int x = mWidth - w + REPLAY_CONTROLS_OFFSET_X;
    int y = SCREEN_HEIGHT - h;
    if (mZoomUiTicks > 10 && mApp.Is3DAccelerated())
    {
        const int q = (mZoomUiTicks - 10) / 10;
        x = static_cast<int>(x - (gPhysicalDisplayHeight * q) / 600.0);
        y = static_cast<int>(y - (gPhysicalDisplayHeight * q) / 600.0);
    }
    mReplayDialog->Resize(mX + x, y, w, h);
}

} // namespace Veze
