// The play field: construction, clearing, the per-tick update in its fixed order, pause, layout,
// the two buttons, and the object list that keeps the objects, the balls in play and the
// collision manager in step.
#include "game/rules/Board.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Image.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/Ball.h"
#include "game/board/CollisionMgr.h"
#include "game/board/Emitter.h"
#include "game/board/Gun.h"
#include "game/board/Hole.h"
#include "game/board/Line.h"
#include "game/board/PhysicsStep.h"
#include "game/board/ZidInfo.h"
#include "game/data/GameManagers.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/GameStarts.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerQuestions.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/MarqueeWidget.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/kit/VezeApp.h"
#include "game/kit/WidgetMover.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"
#include "game/rules/BoardDialogs.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/DudezaMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cassert>

namespace Veze
{

namespace
{

// A score pod's ticker at X, paused until the first aiming phase starts it.
MarqueeWidget* MakeScorePod(int x)
{
    MarqueeWidget* pod = new MarqueeWidget(
        FONT_SMALL_DISP, MarqueeWidget::kStandardFirstPause, MarqueeWidget::kStandardStepDelay,
        MarqueeWidget::kStandardLinePause, MarqueeWidget::kStandardEndPause, -1);
    pod->Resize(x, BOARD_SCORE_POD_Y, BOARD_SCORE_POD_WIDTH, BOARD_SCORE_POD_HEIGHT);
    pod->Pause();
    return pod;
}

} // namespace

// What the board before this one left in the shared state of the board objects, the computer's
// search and the rules is forgotten as a board is built: the gravity, the record form, a
// collision listener of a board that is gone, a pending slow-motion step or kiss off a line, the
// launcher guide's probe, the finale's full-sized pegs, the computer's skill and its simulated
// balls' statics, the wrap-around search's count. The rules' program-long statics stay.
void Board::ForgetLastBoard()
{
    PhysObj::mGravity = PhysObj::mDefaultGravity;
    PhysObj::mCurSortId = 0;
    PhysObj::mSyncType = 0;
    PhysObj::mFastLoad = false;
    PhysObj::mSlowMoPending = false;
    PhysObj::mNotifyCollisionFunc = nullptr;
    PhysObj::mNotifyCollisionData = nullptr;
    Line::mAllowKissCollision = false;
    Gun::mTryFindCollisionZid = nullptr;
    ZidInfo::mFullSized = false;
    AIMgr::mSkillLevel = 0;
    AIBall::mShowPath = false;
    AIBall::mThinkCount = 0;
    AIBall::mAIMgr = nullptr;
    AIBall::mPowerup = POWERUP_NONE;
    AIBall::mHadPowerup = false;
    LogicMgr::mSpookyCollisions = 0;
    LogicMgr::mSpookyIgnoreList.clear();
}

Board::Board(const BoardRoles& roles) : BoardRoles(roles)
{
    ForgetLastBoard();
    // The board's pictures stay loaded while it lives; the menus' and pickers' go.
    mResources.UnloadMainMenuResources();
    mResources.UnloadQuickplayResources();
    mResources.LoadGameResources();
    mAIMgr = new AIMgr(this);
    mCharacterMgr = &mManagers.Characters();
    mCollisionMgr = new CollisionMgr();
    mEffectMgr = new EffectMgr();
    mFloatingTextMgr = new FloatingTextMgr(&mApp);
    mInterfaceMgr = new InterfaceMgr(this);
    mLogicMgr = new LogicMgr(this);
    mSoundMgr = new SoundMgr(&mApp);
    OverBoardDialogMaker& dialogs = mStarts.GetOverBoardDialogMaker();
    mReplayDialog = dialogs.MakeReplayBar(this);
    mEndLevelDialog = dialogs.MakeResults(this);
    mEndLevelDialog->SetVisible(false);
    mSlotMachineDialog = dialogs.MakeWheel(this);

    SetBoard(this);
    SetBoardView(this);
    mGun = new Gun(this);
    mGun->SetPos(static_cast<float>(400 - mPlayRect.mX), static_cast<float>(70 - mPlayRect.mY));

    // The menu picture holds the button's normal and pressed faces one above the other, each with
    // a clear margin on its left, which lies left of the screen. The interface's back layer draws
    // the button, so that what the board draws later passes over it.
    ZozuvaButton* menu = MakeEmbeddedButton(GetAppServices(), 0, this, IMAGE_IP_MENU, false);
    menu->SetDraw(false);
    mOptionsButton = menu;
    mOptionsButton->Move(BOARD_MENU_BUTTON_X, BOARD_MENU_BUTTON_Y);
    AddWidget(mOptionsButton);
    // The fire picture too: its face above, pressed below; the button clicks as it goes down.
    mFireButton = MakeEmbeddedButton(GetAppServices(), 2, this, IMAGE_INT_FIRE, false);
    mFireButton->Move(BOARD_FIRE_BUTTON_X, BOARD_FIRE_BUTTON_Y);
    AddWidget(mFireButton);

    mDialObj = new DialObj();
    mDialObj->mRect = TRect<int>(BOARD_DIAL_RECT_X, BOARD_DIAL_RECT_Y, BOARD_DIAL_RECT_W, BOARD_DIAL_RECT_H);
    mLeftMarquee = MakeScorePod(BOARD_LEFT_SCORE_POD_X);
    AddWidget(mLeftMarquee);
    mRightMarquee = MakeScorePod(BOARD_RIGHT_SCORE_POD_X);
    AddWidget(mRightMarquee);

    Clear(true);
}

Board::~Board()
{
    CheckIncTip();
    mResources.UnloadGameResources();
    delete mAIMgr;
    // The dialogs go first: the wheel holds a ball and a zid, which go with the objects below.
    RemoveFromWidgetTree(mReplayDialog);
    delete mReplayDialog;
    mReplayDialog = nullptr;
    RemoveFromWidgetTree(mEndLevelDialog);
    delete mEndLevelDialog;
    mEndLevelDialog = nullptr;
    RemoveFromWidgetTree(mSlotMachineDialog);
    delete mSlotMachineDialog;
    mSlotMachineDialog = nullptr;
    // The objects go before the managers their destructors report to (fading loop sounds), also
    // those that hold each other or themselves.
    mBalls.clear();
    BreakObjectLinks(mObjects);
    mObjects.clear();
    mGun = nullptr;
    mCollisionMgr->Clear();
    delete mCollisionMgr;
    delete mEffectMgr;
    delete mFloatingTextMgr;
    delete mInterfaceMgr;
    delete mLogicMgr;
    delete mSoundMgr;
    delete mDialObj;
    DeleteReplays(false);
    RemoveAllWidgets(true, false);
    if (GetBoard() == this)
        SetBoard(nullptr);
    if (GetBoardView() == this)
        SetBoardView(nullptr);
}

void Board::Clear(bool full)
{
    mReplayButtonState = 0;
    mStartDelayTicks = 0;
    mEmitters.clear();
    mAdventureAdvanced = false;
    if (full)
        mCharacterChosen = false;

    mAIMgr->Clear();
    // The last level's pictures go, so that memory does not grow level by level. The one
    // picture the application read ahead for the next level's background stays for the load
    // that follows (ImageMgr::ReadAhead).
    if (ImageMgr* images = GetImageMgr())
        images->Clear();
    mBackgroundImage = nullptr;
    mCollisionMgr->Clear();
    mEffectMgr->Clear();
    mFloatingTextMgr->Clear();
    mInterfaceMgr->Clear();
    mSoundMgr->Clear();
    mGun->Clear();
    mLogicMgr->Clear(full, false);
    if (mCharacterMgr != nullptr)
    {
        mCharacterMgr->Clear(false);
        mCharacterMgr->CalcLookPos(this, true);
    }

    mBalls.clear();
    BreakObjectLinks(mObjects);
    mObjects.clear();
    mLevelName.clear();
    PhysObj::mCurSortId = 0;

    mReplaySkipTicks = 0;
    mHasBackground = false;
    mNoBaseLevel = false;
    SetSlowMo(false, 250);
    DeleteReplays(false);
    mFastForward = false;
    mReplayHeld = false;
    mAdventureAdvanced = false;
}

void Board::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    PlayerInfo* player = mPosition.mCurPlayer;
    SetPadLayout(player == nullptr || !player->mLeftHanded);
}

void Board::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    NotifyRemoving();
}

void Board::NotifyRemoving()
{
    // Once, as the board starts to leave: when its slide ends, dialogs open under the same ids
    // are the next page's.
    if (mLetGo)
        return;
    mLetGo = true;
    mSoundMgr->PauseMusic(false);
    RemoveFromWidgetTree(mReplayDialog);
    RemoveFromWidgetTree(mSlotMachineDialog);
    TakeDownEndLevelDialog();
    // The dialogs that belong to this board go with it: the level-start dialogs and the duel
    // rules would stand over the next page, the replay bar's save question and the message of its
    // failed save answer the bar, and a replay's load error would come back in front of the next
    // page. A message under the failed save's id that the bar did not open (the replay browser's
    // own) stays.
    for (int id : {DialogId::kCharacter, DialogId::kStage, DialogId::kGameTip, DialogId::kSaveReplay,
                   DialogId::kReplayLoadError})
        mApp.KillDialog(id);
    mReplayDialog->CloseSaveError();
    // The options opened from its MENU leave as their DONE takes them, the choices kept.
    if (mApp.GetDialog(DialogId::kOptions) != nullptr)
        mQuestions.FinishOptionsDialog(true, true);
}

bool Board::IsLetGo()
{
    return mLetGo || mManagers.Mover().WillRemove(this);
}

void Board::SetPadLayout(bool padLayout)
{
    if (padLayout)
    {
        Resize(0, 0, BOARD_W, SCREEN_HEIGHT);
        mFastForwardRect = TRect<int>(0, 0, BOARD_FFWD_RECT_W, BOARD_FFWD_RECT_H);
        mReplayRect = TRect<int>(SCREEN_WIDTH - BOARD_FFWD_RECT_W, 0, BOARD_FFWD_RECT_W, BOARD_FFWD_RECT_H);
    }
    else
    {
        Resize(SCREEN_WIDTH - BOARD_W, 0, BOARD_W, SCREEN_HEIGHT);
        mFastForwardRect = TRect<int>(BOARD_W - BOARD_FFWD_RECT_W, 0, BOARD_FFWD_RECT_W, BOARD_FFWD_RECT_H);
    }
    // The dialogs over the board follow it, each keeping its y.
    if (IsEndLevelDialogShowing())
        mEndLevelDialog->Move(mX + BOARD_END_LEVEL_DIALOG_X, mEndLevelDialog->mY);
    if (Dialog* tip = mApp.GetDialog(DialogId::kGameTip))
        tip->Move(mX + BOARD_GAMETIP_DIALOG_X, tip->mY);
    if (Dialog* stage = mApp.GetDialog(DialogId::kStage))
        stage->Move(mX + BOARD_STAGE_DIALOG_X, stage->mY);
}

void Board::Pause(bool on)
{
    if (on)
    {
        mOptionsButton->mMouseVisible = false;
        mReplayDialog->SetMouseVisibility(false);
        ++mPauseCount;
        // Behind the name entry, the results and the level list the music plays on.
        if (mApp.GetDialog(DialogId::kHighScoreEntry) != nullptr ||
            mApp.GetDialog(DialogId::kEndLevel) != nullptr || mApp.GetDialog(DialogId::kLevelList) != nullptr)
            return;
        // Only the finale's track stops with the game; other music plays on.
        if (mMusic.CurrentMusicTrack() == GameMusic::kTrackFever)
            mSoundMgr->PauseMusic(true);
    }
    else
    {
        mPauseCount = mPauseCount > 0 ? mPauseCount - 1 : 0;
        if (mPauseCount == 0)
        {
            mRestoreInputPending = true;
            mSoundMgr->PauseMusic(false);
            mResumeUpdateCnt = mUpdateCnt;
            // A finger still on the screen reaches the widget's own pointer hook, which does
            // nothing: the touch that resumes neither aims nor zooms, and the launcher keeps
            // its angle.
            if (mWidgetManager != nullptr && (mWidgetManager->mHeldButtons & 1) != 0)
            {
                const TPoint<int> at = GetAbsPos();
                MouseMove(mWidgetManager->mLastMouseX - at.mX, mWidgetManager->mLastMouseY - at.mY);
            }
        }
    }
    MarkDirty();
}

// ---- the tick

bool Board::AppDialogOpen() const
{
    return mApp.GetDialogCount() > 0;
}

void Board::Update()
{
    Widget::Update();
    mLastSubSteps = 0;
    if (EditingLevel())
        return;
    if (mStartDelayTicks > 0)
    {
        --mStartDelayTicks;
        MarkDirty();
        return;
    }
    if (mPauseDim != 0 || mPauseCount != 0)
    {
        if (AppDialogOpen())
        {
            mPauseDim = 0;
        }
        else
        {
            const int target = mPauseCount > 0 ? 10 : 0;
            mPauseDim += mPauseDim < target ? 1 : (mPauseDim > target ? -1 : 0);
        }
        MarkDirty();
    }
    mFireEnabled = mPauseCount == 0 && !IsSlotMachineDialogShown();
    if (mWidgetManager == nullptr)
        return;
    // A replay started from the list shows its own stage's number and colours.
    if (mStageNumPending)
    {
        mStageNumPending = false;
        mInterfaceMgr->SyncStageNum();
    }

    int subSteps = 1;
    if (mFastForward)
    {
        if (mLogicMgr->mState != LOGIC_SHOT)
        {
            SetSlowMo(false, 250);
            subSteps = 8;
        }
        else if (mSpeedUpShots)
        {
            SetSlowMo(false, 250);
            subSteps = 4;
        }
    }

    // A replay runs four times as fast while the replay bar's fast button is on.
    if (mLogicMgr->mReplayRunning && mReplayDialog->IsFast())
    {
        SetSlowMo(false, 250);
        subSteps = 4;
        mReplaySkipTicks = 0;
    }

    // A double-tap zoom lasts only while aiming and holds the board in slow motion.
    if (mLogicMgr->mState != LOGIC_AIMING)
        mZoomedIn = false;
    if (mZoomedIn)
    {
        SetSlowMo(true, 1000);
        mSlowMoHoldTicks = 100;
        mFeverZoom = true;
    }

    for (int step = 0; step < subSteps && mWidgetManager != nullptr; ++step)
    {
        if (mPauseCount > 0 || IsSlotMachineDialogShown())
        {
            if (mCharacterMgr != nullptr)
                mCharacterMgr->UpdatePaused();
            mInterfaceMgr->UpdatePaused();
            break;
        }
        if (mWidgetManager->mKeyDown[KEYCODE_LEFT])
            mLogicMgr->MouseWheel(-5.0f);
        if (mWidgetManager->mKeyDown[KEYCODE_RIGHT])
            mLogicMgr->MouseWheel(5.0f);
        if (mReplaySkipTicks > 0)
        {
            if (mLogicMgr->mReplayRunning)
            {
                if (mCharacterMgr != nullptr)
                    mCharacterMgr->UpdatePaused();
                --mReplaySkipTicks;
                continue;
            }
            mReplaySkipTicks = 0;
        }
        UpdateSlowMo();
        if (!mSlowMoSkipTick)
            ++mFrameCount;
        if (mShakeTicks != 0 && !IsSlotMachineDialogShown())
            --mShakeTicks;
        UpdateMgrs();
        if (mLogicMgr->mState == LOGIC_AIMING && mMarqueeResetPending &&
            mInterfaceMgr->mScoreUpdateDelay == 0)
        {
            mMarqueeResetPending = false;
            RestartScorePods();
        }
        if (mLogicMgr->mState != LOGIC_ZENSHOT)
            UpdateObjects(step != subSteps - 1);
        UpdateZoom();
        ++mLastSubSteps;
        MarkDirty();
    }

    if (mRestoreInputPending)
    {
        mRestoreInputPending = false;
        mOptionsButton->mMouseVisible = true;
        mReplayDialog->SetMouseVisibility(true);
    }
    mCanReplay =
        (mLogicMgr->mState == LOGIC_AIMING || mLogicMgr->mState == LOGIC_LEVELDONE) && !mSyncPoints.empty();
    if (!mCanReplay)
        mInterfaceMgr->mReplayCoverLevel = 10;
}

void Board::UpdateMgrs()
{
    if (!mLogicMgr->mReplayRunning && !mLogicMgr->mZenSearching)
        mAIMgr->Update();
    mLogicMgr->Update();
    if (!mSlowMoSkipTick)
    {
        if (mCharacterMgr != nullptr)
        {
            mCharacterMgr->CalcLookPos(this, false);
            mCharacterMgr->Update();
        }
        mEffectMgr->Update(mSlowMo);
        mSoundMgr->Update();
    }
    else
    {
        if (mCharacterMgr != nullptr)
            mCharacterMgr->UpdateSlowMo();
        mSoundMgr->UpdateSounds();
    }
    if (mSlowMo)
        mEffectMgr->UpdateSlowMo(static_cast<float>(mSlowMoSpeed) / 1000.0f);
    mFloatingTextMgr->Update();
    mInterfaceMgr->Update();
}

// The board's hooks of the physics tick: slow motion, the gun's update, balls that leave the
// board and the fever check.
struct Board::StepHooks : PhysicsHooks
{
    static constexpr bool kHold = true;

    bool SlowMo() const { return mBoard.mSlowMo; }
    bool BeforeCollisions()
    {
        // Before the frame's last tick only the objects move, outside a shot.
        if (mNotLast && mBoard.mLogicMgr->mState != LOGIC_SHOT)
            return false;
        mBoard.mGun->Update();
        return true;
    }
    void AfterCollisions()
    {
        mFeverCheck = mBoard.IsFeverCheckArmed();
        mMaxX = static_cast<float>(mBoard.mPlayRect.mWidth + 10);
        mMaxY = static_cast<float>(mBoard.mPlayRect.mHeight + 10);
    }
    void AfterBall(Ball& ball)
    {
        const float r = ball.mRadius;
        if (ball.mY - r > mMaxY || ball.mX - r > mMaxX || ball.mX + r < kMin || ball.mY + r < kMin)
        {
            mBoard.RemoveObj(&ball);
        }
        else if (mFeverCheck && mBoard.mBalls.size() < 4 && mBoard.CheckForFever(&ball))
        {
            mFeverCheck = false;
            if (!mBoard.mSlowMo)
                mBoard.mLogicMgr->DoFeverSlow();
            else
                mBoard.mZoomHoldTicks = std::max(mBoard.mZoomHoldTicks, 20);
        }
    }

    static constexpr float kMin = -10;
    Board& mBoard;
    bool mNotLast;
    bool mFeverCheck = false;
    float mMaxX = 0;
    float mMaxY = 0;
};

void Board::UpdateObjects(bool notLast)
{
    if (!mSlowMoSkipTick)
    {
        StepHooks hooks{{}, *this, notLast};
        if (!StepPhysics(mObjects, mObjectWalk, *mCollisionMgr, mBalls, mBallWalk, hooks))
            return;
    }
    if (mSlowMo)
    {
        const float t = static_cast<float>(mSlowMoAccum) / 1000.0f;
        for (mObjectWalk = mObjects.begin(); mObjectWalk != mObjects.end();)
        {
            SmartPtr<PhysObj> obj = *mObjectWalk;
            ++mObjectWalk;
            obj->UpdateSlowMo(t);
        }
    }
    mLogicMgr->CheckCollisions();
}

// Slow motion counts its speed in thousandths of full speed; only that share of ticks are full
// ticks that step the world, the rest are skip ticks.
void Board::SetSlowMo(bool on, int speed)
{
    if (!on && mLogicMgr->mFeverSlowMo)
    {
        mLogicMgr->KillSlowMoSound();
        mLogicMgr->mFeverSlowMo = false;
    }
    // Every switch starts afresh: no hold left over from an earlier slow motion, no skip tick, an
    // empty accumulator; and the zoom onto the ball goes with the slow motion that carried it.
    mSlowMo = on;
    mSlowMoEnding = false;
    mSlowMoHoldTicks = 0;
    mSlowMoSkipTick = false;
    mSlowMoAccum = 0;
    mSlowMoSpeed = speed;
    mSlowMoTargetSpeed = 0;
    if (!on)
        mFeverZoom = false;
}

// ---- buttons

void Board::ButtonPress(int id)
{
    if (IsLetGo() || (mZoomUiTicks > 0 && id != 2))
        return;
    // The player's presses do not reach a replayed shot.
    if (id == 2 && mFireEnabled && !mLogicMgr->mReplayRunning)
        mLogicMgr->MouseDown(0, 0, 1, false, false);
}

void Board::ButtonDepress(int id)
{
    // A release that reaches a board let go (its press sent the board away) starts nothing: no
    // music, no replay, no bar over the page that takes its place.
    if (IsLetGo() || (mZoomUiTicks > 0 && id != 2))
        return;
    if (id == 0)
    {
        mQuestions.DoOptionsDialog();
    }
    else if (id == 1)
    {
        if (mLogicMgr->mState == LOGIC_AIMING || mLogicMgr->mState == LOGIC_LEVELDONE)
        {
            ++mReplaysWatched;
            if (!mSyncPoints.empty() && !IsReplayBarVisible())
            {
                if (mLogicMgr->mState == LOGIC_LEVELDONE)
                    PlayMusic();
                ShowReplay(-1);
                if (mLogicMgr->mReplayRunning)
                    mReplayButtonState = 2;
            }
        }
    }
    else if (id == 2 && mFireEnabled && !mLogicMgr->mReplayRunning)
    {
        mLogicMgr->MouseUp(0, 0, 1, false);
    }
}

// ---- what the objects ask of the board

bool Board::IsReplaying() const
{
    return mReplayMode || mLogicMgr->mReplayRunning;
}

SoundInstance* Board::GetSoundInstance(int soundId)
{
    if (mApp.mSoundManager == nullptr || soundId < 0)
        return nullptr;
    return mApp.mSoundManager->GetSoundInstance(static_cast<unsigned>(soundId));
}

void Board::AddFadeSound(SoundInstance* sound)
{
    if (sound != nullptr)
        mSoundMgr->AddFadeSound(sound);
}

void Board::AddBubble(float x, float y, int delay)
{
    mEffectMgr->AddBubble(x, y)->mUpdateCnt = -delay;
}

LightningOrb* Board::GetLightningOrb() const
{
    return mLogicMgr->mLightningOrb.get();
}

AppServices* Board::GetAppServices() const
{
    return &mApp;
}

std::vector<Ball*> Board::GetFreeBalls()
{
    std::vector<Ball*> balls;
    for (const SmartPtr<Ball>& ball : mBalls)
        if (ball.get() != mGun->mBall.get())
            balls.push_back(ball.get());
    return balls;
}

Ball* Board::GetHeldBall()
{
    return mGun->mBall.get();
}

bool Board::IsFireButtonDown()
{
    return mFireButton != nullptr && mFireButton->mIsDown;
}

TPoint<int> Board::GetLastTouch()
{
    const WidgetManager* manager = mApp.mWidgetManager.get();
    if (manager == nullptr)
        return TPoint<int>(-1, -1);
    return TPoint<int>(manager->mLastMouseX, manager->mLastMouseY);
}

void Board::AddSound(int soundId, int minInterval)
{
    mSoundMgr->AddSound(soundId, minInterval);
}

int Board::GetLogicState() const
{
    return mLogicMgr->mState;
}

int Board::GetLogicStateTimer() const
{
    return mLogicMgr->mStateTicks;
}

int Board::GetReloadCounter() const
{
    return mLogicMgr->mGunLoadState;
}

bool Board::IsZenBallReady() const
{
    return mLogicMgr->mZenShotPending;
}

bool Board::IsLightningBallActive() const
{
    if (mGun->mBall != nullptr && mGun->mBall->mElectrified)
        return true;
    for (const SmartPtr<Ball>& ball : mBalls)
        if (ball->mElectrified)
            return true;
    return false;
}

// ---- the object list

void Board::AddObj(PhysObj* obj)
{
    AddObj(obj, mObjects.end());
}

void Board::AddObj(PhysObj* obj, ObjectList::iterator before)
{
    assert(obj != nullptr);
    mObjects.insert(before, SmartPtr<PhysObj>(obj));
    mCollisionMgr->AddObj(obj);
    if (obj->mKind == KIND_BALL)
    {
        Ball* ball = static_cast<Ball*>(obj);
        if (!ball->mPassMode)
        {
            bool used[2] = {false, false};
            for (const SmartPtr<Ball>& other : mBalls)
                if (other->mSlotId == 0 || other->mSlotId == 1)
                    used[other->mSlotId] = true;
            if (!used[0])
                ball->mSlotId = 0;
            else if (!used[1])
                ball->mSlotId = 1;
            mBalls.emplace_back(ball);
        }
    }
    obj->AddedToGame();
}

void Board::RemoveObj(PhysObj* obj)
{
    if (FindObj(obj, false) == mObjects.end())
        return;
    // Held for the whole removal: the list entries below may hold the last references.
    const SmartPtr<PhysObj> keep = obj;
    if (obj->mKind == KIND_BALL)
    {
        Ball* ball = static_cast<Ball*>(obj);
        if (ball->mWearsHat && FindBall(ball) != mBalls.end())
        {
            Effect* hat = mEffectMgr->AddEffect(EffectType::Hat, ball->mDrawX + ball->mHatX - ball->mX,
                                                ball->mDrawY + ball->mHatY - ball->mY, 0, false);
            hat->mVelX = ball->mVelX;
            hat->mVelY = ball->mVelY;
            hat->mGravity = PhysObj::mGravity;
            hat->mDuration = 0;
            hat->mVariant = ball->mHatBall != nullptr;
        }
        if (ball->mHatBall != nullptr)
        {
            const SmartPtr<Ball> hatBall = ball->mHatBall;
            ball->mHatBall = nullptr;
            RemoveObj(hatBall.get());
        }
        // Looked up after the hat went: a damaged level can make a ball its own hat's hat.
        const auto inBalls = FindBall(ball);
        if (inBalls != mBalls.end())
        {
            if (inBalls == mBallWalk)
                ++mBallWalk;
            mBalls.erase(inBalls);
        }
    }
    const ObjectList::iterator it = FindObj(obj, false);
    if (it == mObjects.end())
        return;
    mCollisionMgr->RemoveObj(obj);
    if (it == mObjectWalk)
        ++mObjectWalk;
    mObjects.erase(it);
}

std::list<SmartPtr<Ball>>::iterator Board::FindBall(Ball* ball)
{
    for (auto b = mBalls.begin(); b != mBalls.end(); ++b)
        if (b->get() == ball)
            return b;
    return mBalls.end();
}

// Objects may hold each other through counted pointers (a ball and its hat, holes that exit
// into each other, movers riding on movers); dropping those links lets a whole level go at once
// even where they form a cycle, also among objects that only the listed ones hold (a hole's exit
// read inside the hole's record).
void Board::BreakObjectLinks(ObjectList& objects)
{
    HeldObjects held;
    held.DropFromAll(objects);
}

Board::ObjectList::iterator Board::FindObj(PhysObj* obj, bool next)
{
    for (auto it = mObjects.begin(); it != mObjects.end(); ++it)
        if (it->get() == obj)
            return next ? std::next(it) : it;
    return mObjects.end();
}

void Board::KillAllBalls()
{
    for (mBallWalk = mBalls.begin(); mBallWalk != mBalls.end();)
    {
        SmartPtr<Ball> ball = *mBallWalk;
        ++mBallWalk;
        if (!ball->mHeld)
            RemoveObj(ball.get());
    }
}

PhysObj* Board::GetBucket()
{
    for (const SmartPtr<PhysObj>& obj : mObjects)
        if (obj->mBaseObj && obj->mKind == KIND_HOLE && obj->mId == "freeball")
            return obj.get();
    return nullptr;
}

void Board::BeginShot()
{
    mLeftMarquee->SetRepeats(0);
    mRightMarquee->SetRepeats(0);
}

// The pods run again at the start of a turn: the left one once (without end in a duel), the right
// one without end.
void Board::RestartScorePods()
{
    for (MarqueeWidget* pod : {mLeftMarquee, mRightMarquee})
    {
        pod->Resume();
        pod->SetRepeats(pod == mLeftMarquee && !mLogicMgr->mDuel ? 1 : -1);
        pod->Reset();
    }
}

void Board::EndShot()
{
    mMarqueeResetPending = true;
}

} // namespace Veze
