// The rules manager: its record, clearing, the per-sub-step dispatch over the states, and the
// small operations on points and balls that every scoring path goes through.
#include "game/rules/LogicMgr.h"

#include "framework/sound/SoundInstance.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/board/Hole.h"
#include "game/board/PhysObj.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/RulesText.h"

#include <algorithm>

namespace Veze
{

// Runs a level as a state machine and keeps its points and balls. Update handles clicks, the gun
// and the lightning rod first, then, unless slow motion skips the tick, advances the timers and
// calls the handler for mState. SetState restarts mStateTicks, which handlers and replayed clicks
// use as their clock. Scoring goes through IncScore, IncShotScore and IncNumBalls, which work on
// mCurPlayer and tell the interface what changed. Clear resets all this between levels, keeping
// scores and setup unless a full reset is asked for.
int LogicMgr::mLastCurPlayer = -1;
int LogicMgr::mLastCurPlayerCount = 0;

namespace
{

constexpr size_t kMaxBallPositions = 60000;

} // namespace

// The sort id gives an order that does not depend on memory layout. The address only breaks ties,
// so that two pegs with the same id do not count as equal.
bool LogicMgr::PegLess::operator()(const SmartPtr<PhysObj>& a, const SmartPtr<PhysObj>& b) const
{
    if (a->mSortId != b->mSortId)
        return a->mSortId < b->mSortId;
    return a.get() < b.get();
}

// Compared as unsigned, a negative ball id sorts after the ordinary ones within its frame.
bool LogicMgr::BallPosInfo::operator<(const BallPosInfo& other) const
{
    if (mFrame != other.mFrame)
        return mFrame < other.mFrame;
    return static_cast<unsigned>(mBallId) < static_cast<unsigned>(other.mBallId);
}

LogicMgr::LogicMgr(Board* board)
    : mStyleShotCounts(NUM_STYLESHOTS, 0), mBoard(board), mLightningOrb(std::make_unique<LightningOrb>(this))
{
    // Clear resets the lightning rod, so the rod has to exist before this call.
    Clear(true, false);
}

// A sigh still playing is handed to the board's sound manager, which therefore has to outlive this
// object.
LogicMgr::~LogicMgr()
{
    KillSlowMoSound();
    KillSighSound();
}

// With full false the scores, characters and level setup survive; with keepPegs true the peg lists
// do too. The two flags are independent.
void LogicMgr::Clear(bool full, bool keepPegs)
{
    SetState(LOGIC_NONE);
    mLightningTarget = nullptr;
    mLightningOrb->Reset();
    mStyleShotCounts.assign(NUM_STYLESHOTS, 0);
    // Gravity is static and shared by all objects, so a changed value would carry over into the
    // next level.
    PhysObj::mGravity = PhysObj::mDefaultGravity;

    mRemovePegsTimer = mRemovePegsPending = mRemovePegsStep = 0;
    mGoalHitThisShot = mFreeBallThisShot = mExtraBallThisShot = mTotalMiss = mPowerZidHit = false;
    mTipFreeBall = mTipExtraBall = false;
    mFireHeld = mAimChanged = mFlipperTipPending = mDuelRulesShown = false;
    mPowerPegsToMake = mCharacterDialogDelay = mShotRand1 = mShotRand2 = 0;
    mTurnTextId = mShotTicks = mShotTotalTextId = mStyleTextId = mFreeBallTextId = 0;
    mShotFlipperTouches = mShotGoalHits = mShotPowerHits = 0;
    mTriplerPending = mHatThisTurn = false;
    mWheelStep = GetBaseMouseWheelMove();
    mCornerText.clear();
    mAimX = 400;
    mAimY = 300;
    mOtherPlayerAngle = 270.0f * 3.1415927f / 180.0f;
    mFireTouchX = mFireTouchY = 0;
    mCollisionThisShot = mTapHint = mTapMiss = false;
    mAimAngle = mZenAngle = 0;
    mWheelHoldOff = 0;
    mFiring = mFireRequest = false;
    mCockTicks = 0;
    mReplayRunning = mFever = mForceBallStop = mShotExtenderPending = mFeverCheckArmed = mFeverSlowMo = false;
    mLevelCleared = mEndRewardShowing = mPelkoShown = mFlipperSpaceCleared = mIntroSkipped = false;
    mPowerZidLitThisLevel = false;
    mShotScore = mShotZidScore = mShotStyleScore = mLevelStyleScore = 0;
    mScoreMult = mMusicIntensity = mZidTextId = mPegsGone = 0;
    mCurPlayer = mShotPegsHit = mBucketTargetRadius = mGunLoadState = 0;
    mAIFlipperTick = mAIFlipperRelease = mAIClickTick = mNudgeTicks = 0;
    mSlotResult1 = mSlotResult2 = -1;
    mTriplerTicks = mMaxStageAtStart = mAdventurePlays = mBonusDisplayed = mBonusTextTicks = mFeverStartTick =
        0;
    mCatchStreak = mDuelBucketBonuses = 0;
    mLastRemovedZidPos = VezeVector2(0, 0);
    mShotEndTextPos = VezeVector2(0, 0);

    KillSlowMoSound();
    KillSighSound();
    // mScoreZid goes together with the peg lists. The hit pegs below are emptied even when the
    // layout is kept.
    if (!keepPegs)
    {
        mScoreZid = nullptr;
        mPegs.clear();
        mGoalPegs.clear();
        mOtherPegs.clear();
    }
    mHitPegs.clear();
    mLevelStats.Clear();
    mClicks.clear();
    mBallPositions.clear();
    // Room is taken up front so that recording positions need not reallocate during play; clearing
    // keeps the capacity, so later calls cost little.
    mBallPositions.reserve(kMaxBallPositions);
    mZidHits.clear();

    for (int player = 0; player < 2; ++player)
    {
        for (int type = 0; type < NUM_POWERUPS; ++type)
            mPowerCount[type][player] = 0;
        mTriplerCharges[player] = 0;
        mHatCharges[player] = 0;
        mStats[player].Reset();
    }
    if (full)
    {
        mSkillLevel[0] = mSkillLevel[1] = 0;
        mClearAllPegs = false;
        std::fill(std::begin(mStyleShotsRequired), std::end(mStyleShotsRequired), 0);
        mDuel = false;
        mNumGoalPegs = 0;
        for (int player = 0; player < 2; ++player)
        {
            mScore[player] = 0;
            mBallsLeft[player] = 0;
            mCharacter[player] = 0;
            mPowerType[player] = POWERUP_GUIDE;
            mComputer[player] = false;
            mScoreAtLevelStart[player] = 0;
        }
        mPlayerName[0] = LocText(GetAppServices(), 497, "Player1");
        mPlayerName[1] = LocText(GetAppServices(), 498, "Player2");
    }
    else
    {
        // The carried-over scores become the baseline for the new level.
        mScoreAtLevelStart[0] = mScore[0];
        mScoreAtLevelStart[1] = mScore[1];
    }
    mTurnTipPending = false;
    mZenResultTick = -1;
    mZenSearching = false;
}

// Entering the state that is already current also restarts its tick count.
void LogicMgr::SetState(LogicState state)
{
    mState = state;
    mStateTicks = 0;
}

void LogicMgr::Update()
{
    // In a replayed shot the recorded clicks stand in for the player. Otherwise, while the fire
    // button shows its flip text and is not held, each update sends FlipperClick(false).
    if (mReplayRunning && mState == LOGIC_SHOT)
        ReplayRecordedClicks();
    else if (mBoard->mFireButton != nullptr &&
             mBoard->mFireButton->mButtonImage == IMAGE_INT_FIRE_BUTTON_FLIP_TEXT &&
             !mBoard->mFireButton->mIsDown)
        FlipperClick(false);
    if (mWheelHoldOff != 0)
        --mWheelHoldOff;
    // The gun and the rod are updated on skipped ticks too; the rod can ask IsSlowMoSkipTick
    // itself.
    UpdateGun();
    mLightningOrb->Update();
    // Everything below stands still on a skipped tick, including mStateTicks, so replayed clicks
    // stay in step with the slowed shot.
    if (mBoard->mSlowMoSkipTick)
        return;
    ++mStateTicks;
    if (mBucketTargetRadius != 0)
        UpdateFreeBallRadius();
    // Zero means no removal is due, and testing it first keeps the countdown from going below
    // zero.
    if (mRemovePegsTimer != 0 && --mRemovePegsTimer == 0)
        RemoveHitPegs();
    RunStateHandler();
    if (mTurnTipPending && mBoard->mFloatingTextMgr->mTexts.empty())
    {
        // Cleared before the call, so the tip is given once and a new request made during the call
        // is not lost.
        mTurnTipPending = false;
        DoBeginTurnTip(-1);
    }
}

// Plays every click that is due, and relies on the queue being in tick order. At tick 12, clicks
// for 10, 10 and 14 play the first two and leave the third.
void LogicMgr::ReplayRecordedClicks()
{
    while (!mClicks.empty() && mClicks.front().mTick <= mStateTicks)
    {
        // Copied, because popping the queue would leave a reference to its front dangling.
        const ClickInfo click = mClicks.front();
        mClicks.pop_front();
        const int button = click.mAlternate ? -1 : 1;
        if (click.mRelease)
            MouseUp(0, 0, button, false);
        else
            MouseDown(0, 0, button, true, false);
    }
}

void LogicMgr::RunStateHandler()
{
    switch (mState)
    {
    case LOGIC_AIMING:
        UpdatePreShot();
        break;
    case LOGIC_SHOT:
        UpdateShot();
        break;
    case LOGIC_POSTSHOT:
        UpdatePostShot();
        break;
    case LOGIC_TOTALMISS:
        UpdateTotalMiss();
        break;
    case LOGIC_LEVELDONE:
        UpdateLevelDone();
        break;
    case LOGIC_NEXTTURN:
        UpdatePostPostShot();
        break;
    case LOGIC_SHOTEXTENDER:
        UpdateShotExtender();
        break;
    case LOGIC_INITLEVEL:
        UpdateInitLevel();
        break;
    case LOGIC_CHARACTERDIALOG:
        UpdateCharacterDialog();
        break;
    case LOGIC_ZENSHOT:
        UpdateZenShot();
        break;
    // A state without a handler, such as LOGIC_NONE, only counts its ticks.
    default:
        break;
    }
}

// Dropping the pointer after the release makes repeated calls harmless; Clear and the destructor
// both come here.
void LogicMgr::KillSlowMoSound()
{
    if (mSlowMoSound != nullptr)
    {
        mSlowMoSound->Release();
        mSlowMoSound = nullptr;
    }
}

void LogicMgr::KillSighSound()
{
    if (mSighSound != nullptr)
    {
        // The sound manager takes over the fading sound, so it is not released here.
        mBoard->mSoundMgr->AddFadeSound(mSighSound);
        mSighSound = nullptr;
    }
}

// ---- scoring

void LogicMgr::IncScore(int delta, bool settle)
{
    int& score = mScore[mCurPlayer];
    // A penalty stops at zero: a score of 300 with a delta of -500 loses 300. The trimmed delta is
    // also what player one's running total receives, so the two stay in step.
    if (delta < 0 && score + delta < 0)
        delta = -score;
    score += delta;
    if (mCurPlayer == 0)
        mBoard->mPlayerOnePoints += delta;
    if (settle)
        mBoard->mInterfaceMgr->SettleDown();
}

void LogicMgr::IncShotScore(int points)
{
    const int oldScore = mShotScore;
    mShotScore += points;
    // The shot score still grows once the level is cleared, but no more rewards are given for it.
    if (ClearedLevel(false))
        return;
    for (int i = 0; i < 3; ++i)
    {
        // A threshold pays only in the call that crosses it. One large gain can cross several and
        // pays for each.
        if (mShotScore < kExtraBallThresholds[i] || oldScore >= kExtraBallThresholds[i])
            continue;
        mBoard->mInterfaceMgr->mShotMeterPeak = mShotScore;
        mBoard->mInterfaceMgr->DoShotMeterBlink();
        // Without a trophy extra balls are allowed. A duel gives a style shot in place of the
        // ball, even where the trophy forbids free balls.
        const bool allowed = mBoard->mTrophy == nullptr || !mBoard->mTrophy->mNoFreeballs;
        if (mDuel)
            DoStyleShot(STYLESHOT_MEGASHOT, 100, 88, nullptr);
        else if (allowed)
            IncNumBalls(1, 0, false);
        if (allowed)
        {
            // The three extra-ball sounds have consecutive ids.
            mBoard->mSoundMgr->AddSound(SOUND_EXTRABALL + i, 1);
            ++mStats[mCurPlayer].mScoreFreeBalls[i];
            mExtraBallThisShot = true;
        }
    }
}

void LogicMgr::IncNumBalls(int count, int delay, bool bottom)
{
    int& balls = mBallsLeft[mCurPlayer];
    balls += count;
    // Only gains are shown from here, and the delay matters only for a ball added at the bottom.
    if (count > 0)
    {
        if (bottom)
            mBoard->mInterfaceMgr->AddBottomBall(delay);
        else
            mBoard->mInterfaceMgr->AddTopBalls(count);
    }
    // Taking a ball from an empty stock leaves it at zero.
    if (balls < 0)
        balls = 0;
}

// Outside duels, a challenge is also cleared once its trophy is beaten, unless the caller respects
// a trophy that forbids the forced win. Unlike BeatLevel, this never compares duel scores.
bool LogicMgr::ClearedLevel(bool respectNoForceWin)
{
    const TrophyInfo* trophy = mBoard->mTrophy;
    if (mBoard->mGameMode == GAMEMODE_CHALLENGE && !mDuel &&
        !(respectNoForceWin && trophy != nullptr && trophy->mNoForceWin) && mBoard->IsCurTrophyBeaten(false))
        return true;
    return mGoalPegs.empty() && (!mClearAllPegs || mOtherPegs.empty());
}

int LogicMgr::CalcScoreMult(int n) const
{
    if (n <= 0)
        return mClearAllPegs ? 10 : 100;
    int mult = 1;
    // There is no break, so the last step whose bound covers n decides, and the order of the table
    // matters.
    for (const ScoreMultStep& step : kScoreMultSteps)
        if (n <= step.mGoalsLeft)
            mult = step.mMult;
    return mult;
}

// Fewer goals left means a higher level, from 1 up to 6: 21 goals give 1, 12 give 3, and 3 or
// fewer give 6.
int LogicMgr::CalcMusicIntensity(int n)
{
    if (n <= 3)
        return 6;
    if (n <= 6)
        return 5;
    if (n <= 10)
        return 4;
    if (n <= 15)
        return 3;
    if (n <= 20)
        return 2;
    return 1;
}

// ---- the lightning rod's owner

bool LogicMgr::IsSlowMoSkipTick() const
{
    return mBoard->mSlowMoSkipTick;
}

Hole* LogicMgr::GetBucket() const
{
    // The cast is unchecked and relies on the board's bucket being a Hole; a null bucket stays
    // null.
    return static_cast<Hole*>(mBoard->GetBucket());
}

bool LogicMgr::IsLightningBallActive() const
{
    return mBoard->IsLightningBallActive();
}

EffectMgr* LogicMgr::GetEffectMgr() const
{
    return mBoard->mEffectMgr;
}

AppServices* LogicMgr::GetAppServices() const
{
    return mBoard != nullptr ? mBoard->GetAppServices() : nullptr;
}

} // namespace Veze
