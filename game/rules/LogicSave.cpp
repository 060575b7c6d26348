// The rules' record inside the board record, and the click block of a replay sync point.
//
// The rules record has no version of its own: it tests the one the board record set on the
// serializer, and fills every field a lower version lacks with a fixed default. Values that index
// a table (the state, the current player, the power types, the lightning rod's state) are checked
// before they are stored, and every peg reference must name a zid, so that a damaged record fails
// to read instead of leaving the rules with something they cannot use. A value whose presence bit
// is clear reads as 0, so a record never leaves a stale value of the game it replaces.
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/util/StringUtil.h"
#include "game/board/PhysObj.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <set>

namespace Veze
{

namespace
{

[[noreturn]] void Damaged()
{
    throw DataReaderException(L"a rules value out of its range");
}

// Far more ticks than a level plays, and far from the ends of an int.
constexpr int kMaxRecordTicks = 1 << 28;
// Far more points than a level scores, and far from the ends of an int: a shot's sums of them
// (each hit adds its points times the pegs hit before it) stay inside one.
constexpr int kMaxRecordScore = 1 << 26;
// More pegs than one shot of a board hits.
constexpr int kMaxRecordShotPegs = 1 << 10;
// The largest score multiplier the rules give (every goal peg gone).
constexpr int kMaxScoreMult = 100;

// A long always written as 0 and dropped when read.
void SyncUnusedLong(DataSync& sync)
{
    int unused = 0;
    sync.SyncLong(unused);
}

// A reference to an object of the board record that the rules hold as a peg: it must be a zid.
void SyncPegRef(DataSync& sync, SmartPtr<PhysObj>& peg)
{
    DataSync_SyncSmartPtrFactory(sync, peg);
    if (sync.GetReader() != nullptr && (peg == nullptr || peg->mZidInfo == nullptr))
        Damaged();
}

struct SyncPegFunc
{
    void operator()(DataSync& sync, SmartPtr<PhysObj>& peg) const { SyncPegRef(sync, peg); }
};

// A set of pegs: a long count and that many references; reading replaces the contents.
void SyncPegSet(DataSync& sync, LogicMgr::PegSet& pegs)
{
    if (sync.GetReader() == nullptr)
    {
        int count = static_cast<int>(pegs.size());
        sync.SyncLong(count);
        for (const SmartPtr<PhysObj>& peg : pegs)
        {
            SmartPtr<PhysObj> ref = peg;
            SyncPegRef(sync, ref);
        }
        return;
    }
    pegs.clear();
    const int count = DataSyncDetail::SyncCount(sync, 0);
    for (int i = 0; i < count; ++i)
    {
        SmartPtr<PhysObj> peg;
        SyncPegRef(sync, peg);
        pegs.insert(peg);
    }
}

// A count written as the number of style shots; any other count is refused.
void SyncStyleCount(DataSync& sync)
{
    int count = NUM_STYLESHOTS;
    sync.SyncLong(count);
    if (count != NUM_STYLESHOTS)
        Damaged();
}

// The lightning rod's state, as far as a record carries it.
void SyncLightningOrb(DataSync& sync, LightningOrb& orb)
{
    sync.SyncLongIn(orb.mState, LightningOrb::STATE_REST, LightningOrb::STATE_SPENT);
    sync.SyncLong(orb.mBaseX);
    sync.SyncFloat(orb.mBaseY);
    sync.SyncLong(orb.mX);
    sync.SyncFloat(orb.mY);
    sync.SyncFloat(orb.mVelY);
    sync.SyncFloat(orb.mTopY);
    sync.SyncFloat(orb.mRestY);
    sync.SyncLong(orb.mStateTicks);
    sync.SyncLong(orb.mPulseTicks);
    sync.SyncLong(orb.mRingTicks);
    DataSync_SyncSTLVectorImplSimple(sync, orb.mRings, DataSyncFunc_SyncLong(), true);
}

} // namespace

void LogicMgr::SyncZidHit(DataSync& sync, ZidHitInfo& hit)
{
    sync.SyncLong(hit.mTick);
    sync.SyncLong(hit.mType);
    sync.SyncFloat(hit.mX);
    sync.SyncFloat(hit.mY);
}

void LogicMgr::SyncClick(DataSync& sync, ClickInfo& click)
{
    sync.SyncLong(click.mTick);
    sync.SyncBoolBit(click.mRelease);
    sync.SyncBoolBit(click.mAlternate);
    sync.EndBit();
}

void LogicMgr::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    const int version = sync.GetVersion();
    if (reading)
    {
        mLightningOrb->Reset();
        PhysObj::mGravity = PhysObj::mDefaultGravity;
    }

    int state = mState;
    sync.SyncLongIn(state, LOGIC_NONE, LOGIC_ZENSHOT);
    mState = static_cast<LogicState>(state);
    // The state's ticks count up and the removal of the hit pegs counts down, a tick at a time.
    sync.SyncLongIn(mStateTicks, -kMaxRecordTicks, kMaxRecordTicks);
    sync.SyncLongIn(mRemovePegsTimer, 0, kMaxRecordTicks);

    sync.SyncBoolBit(mGoalHitThisShot);
    sync.SyncBoolBit(mFreeBallThisShot);
    sync.SyncBoolBit(mPowerZidHit);
    sync.SyncBoolBit(mDuel);
    sync.SyncBoolBit(mFiring);
    sync.SyncBoolBit(mFever);
    sync.SyncBoolBit(mComputer[0]);
    sync.SyncBoolBit(mComputer[1]);
    sync.EndBit();

    bool unusedBit = false;
    sync.SyncBoolBit(unusedBit);
    unusedBit = false;
    sync.SyncBoolBit(unusedBit);
    sync.SyncBoolBit(mFireHeld);
    sync.SyncBoolBit(mShotExtenderPending);
    sync.SyncBoolBit(mFeverCheckArmed);
    sync.SyncBoolBit(mClearAllPegs);
    sync.SyncBoolBit(mFlipperTipPending);
    sync.SyncBoolBit(mFlipperSpaceCleared);
    sync.EndBit();

    if (version >= 38)
    {
        bool hasBonus = mBonusDisplayed > 0;
        bool hasBonusTicks = mBonusTextTicks > 0;
        bool hasFeverStart = mFeverStartTick > 0;
        sync.SyncBoolBit(mLevelCleared);
        sync.SyncBoolBit(hasBonus);
        sync.SyncBoolBit(hasBonusTicks);
        sync.SyncBoolBit(hasFeverStart);
        sync.SyncBoolBit(mExtraBallThisShot);
        sync.SyncBoolBit(mTotalMiss);
        sync.SyncBoolBit(mTriplerPending);
        sync.SyncBoolBit(mHatThisTurn);
        sync.EndBit();
        for (auto [present, value] :
             {std::pair{hasBonus, &mBonusDisplayed}, std::pair{hasBonusTicks, &mBonusTextTicks},
              std::pair{hasFeverStart, &mFeverStartTick}})
        {
            if (present)
                sync.SyncLong(*value);
            else if (reading)
                *value = 0;
        }
    }
    else if (reading)
    {
        mBonusDisplayed = mBonusTextTicks = mFeverStartTick = 0;
    }

    sync.SyncLong(mPowerPegsToMake);
    sync.SyncFloat(mAimAngle);
    sync.SyncLongIn(mShotScore, 0, kMaxRecordScore);
    sync.SyncLongIn(mShotZidScore, 0, kMaxRecordScore);
    sync.SyncLongIn(mScoreMult, 0, kMaxScoreMult);
    sync.SyncLong(mZidTextId);
    sync.SyncLongIn(mCurPlayer, 0, 1);
    sync.SyncLongIn(mShotPegsHit, 0, kMaxRecordShotPegs);

    if (version < 14)
        SyncUnusedLong(sync);
    if (version < 20 && reading)
        mFeverCheckArmed = true;

    sync.SyncLong(mNumGoalPegs);
    sync.SyncLong(mBucketTargetRadius);
    if (version >= 3)
    {
        sync.SyncLong(mShotRand1);
        sync.SyncLong(mShotRand2);
        sync.SyncLong(mTurnTextId);
        sync.SyncLong(mShotTicks);
    }
    if (version >= 5)
        sync.SyncLong(mGunLoadState);
    if (version >= 8)
    {
        sync.SyncLong(mCharacter[0]);
        sync.SyncLong(mCharacter[1]);
    }
    if (version >= 9)
    {
        sync.SyncLong(mShotTotalTextId);
        if (version <= 12)
            SyncUnusedLong(sync);
    }
    if (version >= 10)
    {
        sync.SyncLong(mSkillLevel[0]);
        sync.SyncLong(mSkillLevel[1]);
    }
    if (version >= 11)
    {
        sync.SyncLong(mAIFlipperTick);
        sync.SyncLong(mAIFlipperRelease);
        sync.SyncLong(mAIClickTick);
        sync.SyncLong(mNudgeTicks);
        sync.SyncLong(mSlotResult1);
        if (version >= 46)
            sync.SyncLong(mSlotResult2);
        else if (reading)
            mSlotResult2 = -1;
    }
    if (version >= 13)
    {
        sync.SyncLong(mRemovePegsPending);
        sync.SyncLong(mRemovePegsStep);
    }
    else if (reading)
    {
        mRemovePegsPending = mRemovePegsStep = 0;
    }
    if (version >= 17)
        SyncUnusedLong(sync);
    if (version >= 20)
        sync.SyncLong(mTriplerTicks);
    else if (reading)
        mTriplerTicks = 0;
    if (version >= 23)
    {
        std::wstring corner = StringToWString(mCornerText);
        sync.SyncString(corner);
        if (reading)
            mCornerText = WStringToString(corner);
    }
    else if (reading)
    {
        mCornerText.clear();
    }
    if (version >= 30)
    {
        sync.SyncLong(mFreeBallTextId);
        sync.SyncLong(mShotFlipperTouches);
        DataSync_SyncSTLVectorImplSimple(
            sync, mZidHits, [](DataSync& s, ZidHitInfo& hit) { SyncZidHit(s, hit); }, true);
    }
    else if (reading)
    {
        mFreeBallTextId = 0;
        mZidHits.clear();
    }
    if (version >= 85)
    {
        SyncLightningOrb(sync, *mLightningOrb);
        sync.SyncBoolBit(mZenSearching);
        sync.SyncLong(mZenResultTick);
    }
    if (version >= 31)
        sync.SyncLong(mShotGoalHits);
    else if (reading)
        mShotGoalHits = 0;
    if (version >= 36)
        sync.SyncLong(mMaxStageAtStart);
    else if (reading)
        mMaxStageAtStart = 10;
    if (version >= 40)
    {
        for (int player = 0; player < 2; ++player)
        {
            sync.SyncByte(mTriplerCharges[player]);
            sync.SyncByte(mHatCharges[player]);
        }
    }
    else if (reading)
    {
        mTriplerCharges[0] = mTriplerCharges[1] = mHatCharges[0] = mHatCharges[1] = 0;
    }
    if (version >= 42)
    {
        sync.SyncLong(mAdventurePlays);
        mStats[0].SyncState(sync);
        if (mDuel)
            mStats[1].SyncState(sync);
    }
    if (version >= 43)
        sync.SyncShort(mPegsGone);
    else if (reading)
        mPegsGone = 0;
    if (version >= 46)
        sync.SyncByte(mShotPowerHits);
    else if (reading)
        mShotPowerHits = mPowerZidHit ? 1 : 0;
    if (version >= 47)
    {
        bool hasZenAngle = mZenAngle != 0.0f;
        sync.SyncBoolBit(hasZenAngle);
        sync.SyncBoolBit(mFeverSlowMo);
        sync.SyncBoolBit(mZenShotPending);
        sync.SyncBoolBit(mCollisionThisShot);
        sync.SyncBoolBit(mTapMiss);
        sync.SyncBoolBit(mTapHint);
        sync.SyncBoolBit(mEndRewardShowing);
        sync.SyncBoolBit(mPelkoShown);
        sync.EndBit();
        if (hasZenAngle)
            sync.SyncFloat(mZenAngle);
        else if (reading)
            mZenAngle = 0;
    }
    else if (reading)
    {
        mFeverSlowMo = mZenShotPending = mEndRewardShowing = mPelkoShown = false;
    }
    if (version >= 51)
    {
        sync.SyncLong(mFireTouchX);
        sync.SyncLong(mFireTouchY);
    }
    if (version >= 55)
    {
        SyncUnusedLong(sync);
        sync.SyncLong(mCatchStreak);
    }
    else if (reading)
    {
        mCatchStreak = 0;
    }
    if (version >= 56)
        SyncUnusedLong(sync);
    if (version >= 59)
    {
        sync.SyncLong(mScoreAtLevelStart[0]);
        sync.SyncLong(mScoreAtLevelStart[1]);
    }
    else if (reading)
    {
        mScoreAtLevelStart[0] = mScoreAtLevelStart[1] = 0;
    }
    if (version >= 60)
    {
        sync.SyncLong(mStyleTextId);
        sync.SyncLong(mShotStyleScore);
    }
    else if (reading)
    {
        mStyleTextId = mShotStyleScore = 0;
    }
    if (version >= 62)
        sync.SyncLong(mLastStyleShotTick);
    else if (reading)
        mLastStyleShotTick = -1000;
    if (version >= 64)
    {
        sync.SyncBoolBit(mPowerZidLitThisLevel);
        sync.EndBit();
    }
    if (version >= 66)
        sync.SyncLong(mDuelBucketBonuses);
    if (version >= 85)
    {
        SyncStyleCount(sync);
        for (int& required : mStyleShotsRequired)
            sync.SyncLong(required);
        mStyleShotCounts.resize(NUM_STYLESHOTS);
        SyncStyleCount(sync);
        for (int& count : mStyleShotCounts)
            sync.SyncLong(count);
        sync.SyncLong(mLevelStyleScore);
    }

    DataSync_SyncSmartPtrFactory(sync, mScoreZid);
    if (reading && mScoreZid != nullptr && mScoreZid->mZidInfo == nullptr)
        Damaged();

    const int powerCounts = version >= 85 ? NUM_POWERUPS : (version >= 3 ? 14 : 7);
    for (int player = 0; player < 2; ++player)
    {
        sync.SyncLongIn(mScore[player], 0, kMaxRecordScore);
        sync.SyncLong(mBallsLeft[player]);
        sync.SyncString(mPlayerName[player]);
        int type = mPowerType[player];
        sync.SyncLongIn(type, 0, NUM_POWERUPS - 1);
        mPowerType[player] = static_cast<PowerupType>(type);
        sync.SyncLong(mCheatPowerType[player]);
        for (int power = 0; power < powerCounts; ++power)
            sync.SyncLong(mPowerCount[power][player]);
    }

    sync.SyncFloat(mLastRemovedZidPos.x);
    sync.SyncFloat(mLastRemovedZidPos.y);
    sync.SyncFloat(mShotEndTextPos.x);
    sync.SyncFloat(mShotEndTextPos.y);

    DataSync_SyncSTLListImpl(sync, mPegs, SyncPegFunc(), DataSyncFunc_AllocStack<SmartPtr<PhysObj>>());
    DataSync_SyncSTLListImpl(sync, mHitPegs, SyncPegFunc(), DataSyncFunc_AllocStack<SmartPtr<PhysObj>>());
    SyncPegSet(sync, mGoalPegs);
    SyncPegSet(sync, mOtherPegs);

    if (reading && mReplayRunning)
        mSlotResult1 = mSlotResult2 = -1;
}

// ---- the click block

void LogicMgr::SyncClickTimes(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    const int version = sync.GetVersion();
    DataSync_SyncSTLListImplSimple(sync, mClicks, [](DataSync& s, ClickInfo& click) { SyncClick(s, click); });
    sync.SyncLong(mSlotResult1);
    if (!reading || version >= 46)
        sync.SyncLong(mSlotResult2);
    if (reading && version < 24)
        return;

    if (!reading)
    {
        DataWriter& writer = *sync.GetWriter();
        for (size_t i = 0; i < mBallPositions.size(); ++i)
        {
            BallPosInfo& first = mBallPositions[i];
            if (first.mWritten)
                continue;
            const uint32_t countAt = writer.GetPos();
            writer.WriteLong(0);
            writer.WriteLong(static_cast<uint32_t>(first.mBallId));
            writer.WriteLong(static_cast<uint32_t>(first.mFrame));
            uint32_t count = 0;
            for (size_t j = i; j < mBallPositions.size(); ++j)
            {
                BallPosInfo& point = mBallPositions[j];
                if (point.mWritten || point.mBallId != first.mBallId)
                    continue;
                point.mWritten = true;
                writer.WriteFloat(point.mX);
                writer.WriteFloat(point.mY);
                ++count;
            }
            writer.SetLong(count, countAt);
        }
        writer.WriteLong(0);
        return;
    }

    DataReader& reader = *sync.GetReader();
    mBallPositions.clear();
    std::set<BallPosInfo> points;
    for (int group = 0;; ++group)
    {
        const int count = static_cast<int>(reader.ReadLong());
        if (count == 0)
            break;
        int ballId = static_cast<int>(reader.ReadLong());
        const int64_t firstTick = static_cast<int32_t>(reader.ReadLong());
        // Every point takes 8 bytes: a count the rest of the block cannot hold is damaged.
        if (count < 0 || static_cast<uint64_t>(count) * 8 > reader.GetBytesLeft() ||
            firstTick + count > INT32_MAX)
            Damaged();
        if (version <= 28)
            ballId = group;
        for (int k = 0; k < count; ++k)
        {
            BallPosInfo point{static_cast<int>(firstTick + k), ballId, 0, 0};
            point.mX = reader.ReadFloat();
            point.mY = reader.ReadFloat();
            points.insert(point);
        }
    }
    mBallPositions.reserve(points.size());
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        mBallPositions.push_back(*it);
}

void LogicMgr::WriteClickTimes()
{
    if (mBoard->mSyncPoints.empty())
        return;
    DataSync sync(*mBoard->mSyncPoints.back());
    sync.SetVersion(kBoardRecordVersion);
    SyncClickTimes(sync);
}

} // namespace Veze
