// The interface's state: set-up with the level, the events of the rules, one tick of every
// animation in a fixed order, the skin of the current character and the save record.
#include "game/rules/InterfaceMgr.h"

#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/resources/ResourceManager.h"
#include "game/board/Gun.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace Veze
{

namespace
{

// The shot meter's highest value: far above any shot's score.
constexpr int kShotMeterMax = 1 << 30;

// The suffixes of the skin's frame images, in the order of mSkinImageIds.
constexpr const char* kSkinSuffixes[InterfaceMgr::kNumSkinImages] = {
    "_B",           "_BALLOFRAME", "_FEVERMETER_FRAME", "_LEFT_WINDOW_FRAME", "_RIGHT_WINDOW_FRAME",
    "_SHOOTERBACK", "_WHEEL_FRAME"};

struct CountStep
{
    int mAbove;
    int mStep;
};

// One counting step of a shown number towards its target: the step of the first limit the gap
// is above, else LAST; larger steps while far away.
int StepFor(int gap, std::initializer_list<CountStep> table, int last)
{
    for (const CountStep& row : table)
        if (gap > row.mAbove)
            return row.mStep;
    return last;
}

int ScoreStepUp(int gap)
{
    return StepFor(gap, {{100000, 5000}, {10000, 1000}, {1000, 200}, {100, 100}}, 10);
}

// Above 100000 a falling score drops 5000 and 1000 in one tick.
int ScoreStepDown(int gap)
{
    return StepFor(gap, {{100000, 6000}, {10000, 1000}, {1000, 200}, {100, 100}}, 10);
}

int MeterStepUp(int gap)
{
    return StepFor(gap, {{100000, 5000}, {25000, 1000}, {1000, 200}, {100, 100}}, 10);
}

int MeterStepDown(int gap)
{
    return StepFor(gap, {{100000, 6000}, {25000, 1000}}, 200);
}

// A timer that runs while non-zero and returns to 0 once above LIMIT.
void RunTimer(int& timer, int limit)
{
    if (timer != 0 && ++timer > limit)
        timer = 0;
}

} // namespace

void InterfaceMgr::BallInfo::SyncState(DataSync& sync)
{
    sync.SyncFloat(mY);
    sync.SyncFloat(mVelY);
}

InterfaceMgr::InterfaceMgr(Board* board)
    : mApp(board->mApp), mPosition(board->mPosition), mManagers(board->mManagers), mBoard(board)
{
    Clear();
}

InterfaceMgr::~InterfaceMgr()
{
    if (mSkinGroup.empty() || mApp.mResourceManager == nullptr)
        return;
    UnbindResourcesByName(mSkinGroup.c_str());
    mApp.mResourceManager->DeleteResources(mSkinGroup);
    mApp.CleanSharedImages();
}

LogicMgr& InterfaceMgr::Logic() const
{
    return *mBoard->mLogicMgr;
}

int InterfaceMgr::LitFeverLights() const
{
    return kNumFeverLights - static_cast<int>(Logic().mGoalPegs.size());
}

// ---- lifecycle

void InterfaceMgr::Clear()
{
    mUpdateCount = 0;
    mShownCtrlMode = mBoard->mReplayButtonState;
    mCoverState = 0;
    mCoverCounter = -1;
    mFeverLitAtShot = mFeverChaseLight = mFeverBlinkLevel = -1;
    mFeverBlinkTimer = mFeverChaseTimer = mFeverTimer = 0;
    mShotMeterShown = mShotMeterTarget = mShotMeterPeak = 0;
    mFreeBallTimer = mGunLoadTimer = mBallDropOffset = mPendingBottomBallDelay = 0;
    mHighScore = mAdventureScore = mBallCountBlinkTimer = 0;
    mScoreUpdateDelay = 0;
    mSpringTarget = mSpringLevel = 0;
    mFeverMultBlinkTimer = 0;
    for (int p = 0; p < 2; ++p)
    {
        mShownScore[p] = 0;
        mPlayerMsg[p].clear();
        mPlayerMsgTimer[p] = 0;
        mScoreBlinkTimer[p] = 0;
    }
    mHighScoreName.clear();
    mBallsSettled = true;
    mFreeBallLit = false;
    mBalls.clear();
}

// A new level: its top score and its stage and level; the pods count to the new score.
void InterfaceMgr::InitLevel()
{
    UpdateHighScore(false);
    mStageNum = mPosition.mCurStage + 1;
    mLevelNum = mPosition.mCurLevel + 1;
}

void InterfaceMgr::UpdateHighScore(bool)
{
    const PlayerInfo* player = mPosition.mCurPlayer;
    mAdventureScore = player != nullptr ? player->GetmAdventureScore() : 0;
    mHighScore = 0;
    mHighScoreName.clear();
    const std::string levelName = mBoard->GetLevelName();
    if (levelName.empty())
        return;
    // A list made here takes the built-in defaults, as the results' and the adventure statistics'
    // do; only the level picker and the rules' own submission make one from the ace score.
    const HighScoreList* scores = mManagers.HighScores().GetScores(levelName, false, -1);
    if (scores == nullptr || scores->empty())
        return;
    mHighScore = scores->front().mScore;
    mHighScoreName = scores->front().mName;
}

// ---- events of the rules

void InterfaceMgr::BeginShot()
{
    mFeverLitAtShot = LitFeverLights();
    mFreeBallTimer = 0;
    mFreeBallLit = false;
    mFeverChaseLight = -1;
}

void InterfaceMgr::EndShot()
{
    mFeverLitAtShot = -1;
    mFeverChaseLight = -1;
    mShotMeterTarget = 0;
}

void InterfaceMgr::DoFeverBlink()
{
    if (mFeverLitAtShot == -1)
        return;
    mFeverBlinkTimer = 1;
    mFeverBlinkLevel = mFeverLitAtShot;
}

void InterfaceMgr::DoFever()
{
    mFeverTimer = 1;
    std::fill(std::begin(mFeverLightGlow), std::end(mFeverLightGlow), 0);
}

void InterfaceMgr::AddScoreUpdateDelay(int ticks)
{
    mScoreUpdateDelay = std::max(mScoreUpdateDelay, ticks);
}

void InterfaceMgr::SettleDown()
{
    mShownScore[0] = Logic().mScore[0];
    mShownScore[1] = Logic().mScore[1];
    CheckHighScoreSync();
}

bool InterfaceMgr::IsScoreAccurate() const
{
    return mShownScore[0] == Logic().mScore[0] && mShownScore[1] == Logic().mScore[1];
}

// A level with a table keeps showing the better of its top score and the score being made.
void InterfaceMgr::CheckHighScoreSync()
{
    if (mHighScore <= 0 || mHighScore >= mShownScore[0] || mBoard->mGameMode == GAMEMODE_SCREENSAVER)
        return;
    mHighScore = mShownScore[0];
    if (const PlayerInfo* player = mPosition.mCurPlayer)
        mHighScoreName = player->mName;
}

// ---- one tick

void InterfaceMgr::Update()
{
    mUpdateCount = mUpdateCount == 2147483647 ? 0 : mUpdateCount + 1;
    for (int p = 0; p < 2; ++p)
    {
        RunTimer(mPlayerMsgTimer[p], 300);
        RunTimer(mScoreBlinkTimer[p], 119);
    }
    UpdateScoreDisp();
    if (mPendingBottomBallDelay != 0 && --mPendingBottomBallDelay == 0)
        AddBottomBall(0);
    UpdateShotMeter();
    UpdateBalls();
    UpdateDial();
    RunTimer(mFeverBlinkTimer, 179);
    RunTimer(mFeverMultBlinkTimer, 120);
    UpdateFeverChase();
    UpdateCovers();
    if (mUpdateCount % 5 == 0)
        UpdateBallotron();
    if (mBallCountBlinkTimer != 0)
        --mBallCountBlinkTimer;
    UpdateFeverGlow();
    if (mMarqueesDirty)
        UpdateMarquees();
}

void InterfaceMgr::UpdateScoreDisp()
{
    if (mScoreUpdateDelay != 0)
    {
        --mScoreUpdateDelay;
        return;
    }
    const bool levelDone = Logic().mState == LOGIC_LEVELDONE;
    for (int p = 0; p < 2; ++p)
    {
        int shown = mShownScore[p];
        const int target = Logic().mScore[p];
        if (shown == target)
            continue;
        if (shown < target)
            shown = std::min(target, shown + (levelDone ? 5000 : ScoreStepUp(target - shown)));
        else
            shown = std::max(target, shown - ScoreStepDown(shown - target));
        mShownScore[p] = shown;
        if (p == 0)
            CheckHighScoreSync();
        if (shown == target)
            mMarqueesDirty = true;
    }
}

// Crossing a free-ball threshold shows the threshold at once; the rest of the shot is counted.
void InterfaceMgr::UpdateShotMeter()
{
    const LogicMgr& logic = Logic();
    if (logic.mState == LOGIC_SHOT && !logic.mFever)
    {
        const int v = logic.mShotScore;
        bool jumped = false;
        for (int i = int(std::size(kExtraBallThresholds)) - 1; i >= 0; --i)
        {
            const int threshold = kExtraBallThresholds[i];
            if (v >= threshold && mShotMeterShown < threshold)
            {
                mShotMeterShown = mShotMeterTarget = threshold;
                mFreeBallLit = true;
                jumped = true;
                break;
            }
        }
        if (!jumped)
            mShotMeterTarget = v;
        mShotMeterPeak = std::max(mShotMeterPeak, v);
    }
    if (mFreeBallTimer != 0 && ++mFreeBallTimer >= 400)
    {
        mFreeBallTimer = 0;
        if (mShotMeterShown == 0)
            mShotMeterPeak = 0;
    }
    if (mShotMeterShown < mShotMeterTarget)
        mShotMeterShown =
            std::min(mShotMeterTarget, mShotMeterShown + MeterStepUp(mShotMeterTarget - mShotMeterShown));
    else if (mShotMeterShown > mShotMeterTarget)
        mShotMeterShown =
            std::max(mShotMeterTarget, mShotMeterShown - MeterStepDown(mShotMeterShown - mShotMeterTarget));
    else
        return;
    if (mShotMeterShown == 0)
    {
        mFreeBallLit = false;
        if (mFreeBallTimer == 0)
            mShotMeterPeak = 0;
    }
    if (mShotMeterShown >= kExtraBallThresholds[0])
        mFreeBallLit = true;
}

void InterfaceMgr::UpdateDial()
{
    DialObj* dial = mBoard->mDialObj;
    if (dial == nullptr)
        return;
    if (mShownCtrlMode != 1)
    {
        dial->mLastY = -1;
        return;
    }
    if (!dial->mHeld && dial->mSpin != 0)
    {
        const float speed = static_cast<float>(dial->mSpin);
        Logic().MouseWheel(mBoard->mZoomedIn ? speed * 0.2f : speed);
        dial->mSpin = dial->mSpin * 94 / 100;
    }
    if (mBoard->mGun == nullptr)
        return;
    int a = static_cast<int>(RadToDeg(mBoard->mGun->mAngle));
    if (a >= 151)
        a = 360 - a;
    else if (a > 0)
        a = -a;
    dial->mAngle = 2 * a;
}

// A light climbs from the lights lit before the shot to those lit now, one every 10 ticks, then
// pauses for 40 ticks and starts again.
void InterfaceMgr::UpdateFeverChase()
{
    if (mFeverLitAtShot == -1 || ++mFeverChaseTimer != 10)
        return;
    mFeverChaseTimer = 0;
    const int lit = LitFeverLights();
    if (mFeverLitAtShot >= lit)
    {
        mFeverChaseLight = -1;
        return;
    }
    mFeverChaseLight = mFeverChaseLight == -1 ? mFeverLitAtShot : mFeverChaseLight + 1;
    if (mFeverChaseLight >= lit)
    {
        mFeverChaseTimer = -30;
        mFeverChaseLight = mFeverLitAtShot;
    }
}

// The speed-up corner opens while aiming, and during fever while the board is not magnified; the
// replay corner opens then too and once the level is done, but stays as it is while the replay
// controls are up.
void InterfaceMgr::UpdateCovers()
{
    const LogicMgr& logic = Logic();
    const bool open = logic.mState == LOGIC_AIMING || (logic.mFever && mBoard->mZoomUiTicks == 0);
    mFfwdCoverLevel = open ? std::max(0, mFfwdCoverLevel - 1) : std::min(10, mFfwdCoverLevel + 1);
    if (open || logic.mState == LOGIC_LEVELDONE)
    {
        if (mBoard->mReplayButtonState != 2)
            mReplayCoverLevel = std::max(0, mReplayCoverLevel - 1);
    }
    else
    {
        mReplayCoverLevel = std::min(10, mReplayCoverLevel + 1);
    }
}

// The doors close over the tube's window, its content turns to the board's control mode (the
// balls, the dial or the replay controls) while they are shut, and they open.
void InterfaceMgr::UpdateBallotron()
{
    if (mShownCtrlMode == mBoard->mReplayButtonState && mCoverCounter < 0)
        return;
    switch (mCoverState)
    {
    case 0:
        mCoverState = 1;
        mCoverCounter = 0;
        break;
    case 1:
        if (static_cast<float>(mCoverCounter) < INTERFACE_MGR_BALLOTRON_COVER_ANIM_SPEED)
        {
            ++mCoverCounter;
        }
        else
        {
            mCoverState = 2;
            mShownCtrlMode = mBoard->mReplayButtonState;
        }
        break;
    case 2:
        mCoverState = 3;
        break;
    default:
        if (mCoverCounter > 0)
        {
            --mCoverCounter;
        }
        else
        {
            mCoverState = 0;
            mCoverCounter = -1;
        }
        break;
    }
}

// During fever every sixth light flares and fades; the flaring set moves up a light every 10 ticks.
void InterfaceMgr::UpdateFeverGlow()
{
    if (mFeverTimer == 0)
        return;
    ++mFeverTimer;
    const int phase = (mFeverTimer / 10) % 6;
    for (int i = 0; i < kNumFeverLights; ++i)
    {
        if (i % 6 == phase)
            mFeverLightGlow[i] = 20;
        else if (mFeverLightGlow[i] > 0)
            --mFeverLightGlow[i];
    }
}

// ---- the skin

std::string InterfaceMgr::SkinGroup(int character)
{
    return character < 1 ? std::string("IP") : StrFormat("IP_%d", character);
}

void InterfaceMgr::UpdateInterfaceColor()
{
    const int c = mManagers.Characters().GetCurCharacter();
    const std::string group = SkinGroup(c);
    ResourceManager* resources = mApp.mResourceManager.get();
    if (resources == nullptr || resources->IsGroupLoaded(group))
        return;
    if (!mSkinGroup.empty())
    {
        UnbindResourcesByName(mSkinGroup.c_str());
        resources->DeleteResources(mSkinGroup);
        mApp.CleanSharedImages();
    }
    if (!resources->LoadResources(group) || !ExtractResourcesByName(resources, group.c_str(), true))
        mApp.ShowResourceError(false);
    mSkinGroup = group;
    for (int i = 0; i < kNumSkinImages; ++i)
        mSkinImageIds[i] = GetIdByStringId(("IMAGE_" + group + kSkinSuffixes[i]).c_str());
}

void InterfaceMgr::SyncStageNum()
{
    PlayerInfo* player = mPosition.mCurPlayer;
    const int first = player != nullptr ? player->mFirstStage : 0;
    const int last = player != nullptr ? player->mLastStage : 10;
    int stage = first;
    const std::string levelName = mBoard->GetLevelName();
    if (!levelName.empty())
        if (const LevelInfo* info = mManagers.Stages().GetLevelInfoByName(levelName))
            stage = info->mStageNum;
    const int skin = stage == last ? last - 1 : ClampRange(stage, first, last - 1);
    if (skin == mSkinStage)
    {
        UpdateInterfaceColor();
        return;
    }
    mSkinStage = skin;
    UpdateInterfaceColor();
    // A new stage recolours the launcher head too.
    CharacterMgr* characters = &mManagers.Characters();
    if (characters == nullptr)
        return;
    const int c = characters->GetCurCharacter();
    const int colour = mBoard->mUseCharacterColor && c >= 0 && c <= 10
                           ? GetColorForCharacter(c, gGameLevelPack, false)
                           : GetColorForStage(skin - first, gGameLevelPack, false);
    characters->CreateShooterImage(colour);
}

// ---- the save record

void InterfaceMgr::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    const int v = sync.GetVersion();
    if (reading)
        std::fill(std::begin(mFeverLightGlow), std::end(mFeverLightGlow), 0);
    if (v < 5)
        return;
    sync.SyncBoolBit(mBallsSettled);
    sync.SyncBoolBit(mFreeBallLit);
    sync.EndBit();
    for (int* field : {&mFeverLitAtShot, &mFeverBlinkTimer, &mHighScore, &mShotMeterShown, &mShotMeterTarget,
                       &mFreeBallTimer, &mGunLoadTimer, &mBallDropOffset, &mPendingBottomBallDelay})
        sync.SyncLong(*field);
    DataSync_SyncSTLVectorImplSimple(sync, mBalls, DataSyncFunc_SyncClass<BallInfo>(), true);
    if (v >= 7)
        for (int* field : {&mFeverChaseLight, &mFeverChaseTimer, &mFeverBlinkLevel})
            sync.SyncLong(*field);
    if (v >= 8)
    {
        sync.SyncString(mHighScoreName);
        sync.SyncLong(mStageNum);
        sync.SyncLong(mLevelNum);
    }
    if (v >= 9)
        for (int* field : {&mShownScore[0], &mShownScore[1], &mScoreUpdateDelay})
            sync.SyncLong(*field);
    if (v >= 27)
    {
        for (int p = 0; p < 2; ++p)
        {
            sync.SyncLong(mPlayerMsgTimer[p]);
            sync.SyncString(mPlayerMsg[p]);
        }
        // The stack's bottom is a multiple of the spring's level, which steps toward its target.
        sync.SyncLongIn(mSpringTarget, 0, kMaxSpringBalls);
        sync.SyncLongIn(mSpringLevel, 0, kMaxSpringBalls);
    }
    if (v >= 34)
        sync.SyncLong(mFeverTimer);
    else if (reading)
        mFeverTimer = 0;
    if (v >= 41)
    {
        sync.SyncShort(mScoreBlinkTimer[0]);
        sync.SyncShort(mScoreBlinkTimer[1]);
    }
    else if (reading)
    {
        mScoreBlinkTimer[0] = mScoreBlinkTimer[1] = 0;
    }
    if (v >= 42)
        sync.SyncLong(mAdventureScore);
    else if (reading)
        mAdventureScore = 0;
    if (v >= 54)
        sync.SyncLong(mShotMeterPeak);
    else if (reading)
        mShotMeterPeak = mShotMeterShown;
    // The meter steps by the difference of these: a damaged record must not make it overflow.
    if (reading)
        for (int* meter : {&mShotMeterShown, &mShotMeterTarget, &mShotMeterPeak})
            *meter = std::clamp(*meter, 0, kShotMeterMax);
    mMarqueesDirty = true;
}

} // namespace Veze
