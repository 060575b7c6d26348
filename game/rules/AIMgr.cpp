// The shot search: the copy of the board, the candidate angles, the frames of the simulated
// balls, the evaluation and the aiming phase.
#include "game/rules/AIMgr.h"

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/data/DataWriter.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/MTRand.h"
#include "framework/util/MathUtil.h"
#include "game/board/CollisionMgr.h"
#include "game/board/Gun.h"
#include "game/board/PhysicsStep.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/AIBall.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

// Shared by the searches and their balls. Higher is stronger: below 0 the choice is drawn from
// easy shots, below 10 early goal hits outweigh points and the aim may be disturbed, and from 10
// the score decides with no aim error.
int AIMgr::mSkillLevel = 0;

namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

// Stops exactly at the target instead of passing it: from 95 towards 100 with a step of 10 gives
// 100.
void MoveXToY(float& x, float& y, int step)
{
    const float s = static_cast<float>(step);
    if (x < y)
        x = std::min(x + s, y);
    else if (x > y)
        x = std::max(x - s, y);
}

// The y axis points down, so this puts the highest pegs first.
bool TempSorter(PhysObj* a, PhysObj* b)
{
    return a->GetYPos() < b->GetYPos();
}

float DegToRadF(float degrees)
{
    return degrees * kPi / 180.0f;
}

} // namespace

AIMgr::AIMgr(Board* board) : mBoard(board), mCollisionMgr(new CollisionMgr())
{
    // These three are set here and not in Clear(), so that they last from one search to the next.
    mDebugDraw = false;
    mFramesPerUpdate = 1;
    mTurnDelay = 30;
    Clear();
}

AIMgr::~AIMgr()
{
    Clear();
    delete mCollisionMgr;
}

// Drops a whole search, its balls and its copy of the board. It runs before each new search and at
// destruction, and the mode, chosen angle and timing settings outlive it.
void AIMgr::Clear()
{
    mThinking = false;
    mRefine = false;
    mFrameCounter = 0;
    mBest = nullptr;
    mUnchangedBall = nullptr;
    mBestPartner = nullptr;
    // Partner pointers are bare, so they are cut while all balls still exist.
    for (const SmartPtr<AIBall>& ball : mBalls)
        ball->mPartner = nullptr;
    mBalls.clear();
    // Copied objects may hold each other. Without breaking these links first, emptying the lists
    // would leave them alive.
    Board::BreakObjectLinks(mCopiedObjects);
    Board::BreakObjectLinks(mStillObjects);
    mCopiedObjects.clear();
    mStillObjects.clear();
    mBucketParts.clear();
    mCopyZids.clear();
    mLaunchOffsets.clear();
    mDetonationRequest = -1;
    mCollisionMgr->Clear();
    // Another manager may have made itself the current one since, and its balls still need the
    // pointer.
    if (AIBall::mAIMgr == this)
        AIBall::mAIMgr = nullptr;
}

// Angles grow anticlockwise with 0 to the right, and the barred wedge lies around straight up.
// Were the constraint 80 degrees, the limits would be 10 and 170: 45 becomes 10, 120 becomes 170,
// and 300 comes back as -60. Angles to the lower right are thus negative.
float AIMgr::KeepAngleInRange(float angle) const
{
    const float minRad = DegToRadF(90 - GetAngleConstraint());
    const float maxRad = DegToRadF(GetAngleConstraint() + 90);
    float c = GetCanonicalAngleRad(angle);
    if (c <= kPi / 2 || c >= 3 * kPi / 2)
    {
        if (c > kPi / 2)
            c -= kTwoPi;
        return std::min(c, minRad);
    }
    return std::max(c, maxRad);
}

// Aims straight at the peg, then raises the angle to make up for the ball's fall on the way.
float AIMgr::GetAngleForZid(PhysObj* zid) const
{
    const Gun& gun = *mBoard->mGun.get();
    const float gx = gun.GetXPos();
    const float gy = gun.GetYPos();
    const float px = zid->GetXPos();
    const float py = zid->GetYPos();
    const float a = std::atan2(gy - py, px - gx);
    const VezeVector2 v(px - gx, py - gy);
    // The angle away from straight down: 0 for a peg right below the launcher, a quarter turn for
    // one level with it.
    const float b = std::fabs(std::atan2(v.x, v.y));
    // Grows with the squared distance and is capped at 1 radian. A peg 300 to the side and 400
    // below gives about 0.64 * 250000 * 1.3e-6, or 0.21 radians.
    float lift = std::min(b * (v.x * v.x + v.y * v.y) * 1.3e-6f, 1.0f);
    // On the left side, upwards means a smaller angle, so the lift changes sign.
    if (v.x < 0)
        lift = -lift;
    return KeepAngleInRange(a + lift);
}

// The fallback when Evaluate() finds no ball worth choosing. For a player's search the aim stays
// where it is; for the computer it goes to the most crowded goal peg.
float AIMgr::CalcDefAngle()
{
    const LogicMgr& rules = *mBoard->mLogicMgr;
    if (mMode != kComputer)
    {
        mChosenAngle = rules.mAimAngle;
        return mChosenAngle;
    }
    PhysObj* bestZid = nullptr;
    int bestCount = 0;
    for (const SmartPtr<PhysObj>& zid : rules.mGoalPegs)
    {
        int count = 0;
        for (const SmartPtr<PhysObj>& other : rules.mGoalPegs)
        {
            const float dx = other->GetXPos() - zid->GetXPos();
            const float dy = other->GetYPos() - zid->GetYPos();
            // Counts goal pegs within 100 units. A peg counts itself, so any goal peg beats the
            // starting count of 0, and the first of equals is kept.
            if (dx * dx + dy * dy < 10000)
                ++count;
        }
        if (count > bestCount)
        {
            bestCount = count;
            bestZid = zid.get();
        }
    }
    if (bestZid != nullptr)
        mChosenAngle = GetAngleForZid(bestZid);
    // With no goal pegs left, the angle set at the start of the search stands.
    return mChosenAngle;
}

bool AIMgr::GetEyePos(VezeVector2& pos) const
{
    // The position is handed out only in the aiming phase, when the eyes are on their way to the
    // chosen direction.
    if (!mThinking || mFrameCounter <= mFrameBudget)
        return false;
    pos = mEyePos;
    return true;
}

void AIMgr::NotifyCollision(PhysObj* ball, PhysObj* obj)
{
    ball->NotifyCollision(obj);
}

void AIMgr::BeginThinking(bool refine, float angle, int mode, int advance)
{
    // The copy's record form; put back afterwards so that later records of the board keep theirs.
    const int savedSyncType = PhysObj::mSyncType;
    PhysObj::mSyncType = 3;
    PhysObj::mFastLoad = true;
    mEyePos =
        mBoard->mCharacterMgr != nullptr ? mBoard->mCharacterMgr->GetLastLookPos() : VezeVector2(325, 0);
    mEyePos.y = 400;
    // The sweep starts towards the farther side of the 0 to 650 range that Update() keeps it in.
    mEyeDir = mEyePos.x <= 325 ? 1 : -1;
    mMode = mode;
    BeginThinking2(refine, angle, advance);
    PhysObj::mFastLoad = false;
    PhysObj::mSyncType = savedSyncType;
}

// Moves the radius of the bucket parts towards its target by one unit every two frames. A call for
// a single frame changes nothing on an even counter and 1 on an odd one.
void AIMgr::UpdateFreeBallRadius(int frames)
{
    int h = frames / 2 + (mParityCounter % 2 != 0 ? 1 : 0);
    mParityCounter += frames;
    // Must come before the search for parts to move: a frame without a step would otherwise look
    // like the end of the change.
    if (h <= 0)
        return;
    bool moved = false;
    for (const SmartPtr<PhysObj>& part : mBucketParts)
    {
        Mover* mover = part->mMover.get();
        if (mover == nullptr || mover->mRadius == mBucketTargetRadius)
            continue;
        if (mover->mRadius < mBucketTargetRadius)
            mover->mRadius = std::min(mover->mRadius + h, mBucketTargetRadius);
        else
            mover->mRadius = std::max(mover->mRadius - h, mBucketTargetRadius);
        moved = true;
    }
    // No part had to move, so the target is reached. Zero is what the callers test to stop calling
    // this.
    if (!moved)
        mBucketTargetRadius = 0;
}

void AIMgr::BeginThinking2(bool refine, float angle, int advance)
{
    LogicMgr& rules = *mBoard->mLogicMgr;
    Gun& gun = *mBoard->mGun.get();
    // The radius steps depend on odd and even frames, so the copy takes its parity from the
    // board's own count.
    mParityCounter = mBoard->mFrameCount + 1;
    mBucketTargetRadius = rules.mBucketTargetRadius;
    float refineAngle = 0;
    if (refine)
    {
        if (mBest == nullptr)
            return;
        // Read before Clear(), which drops the best ball. A refining search without an earlier
        // result ends here and changes nothing of the last one.
        refineAngle = mBest->mLaunchAngle;
    }
    Clear();
    mThinking = true;
    // The number of frames each search simulates. The hidden helper makes do with half, and a time
    // bomb raises it further down.
    mFrameBudget = mMode == kHiddenHelper && !rules.mZenSearching ? 250 : 500;

    const int player = rules.mCurPlayer;
    // Balls record their path from now on, which Draw() needs.
    AIBall::mShowPath = true;
    AIBall::mPowerup = rules.mPowerType[player];
    AIBall::mHadPowerup = rules.mPowerCount[rules.mPowerType[player]][player] > 0;
    mGuideActive = rules.mPowerCount[POWERUP_GUIDE][player] > 0;
    mFireballActive = rules.mPowerCount[POWERUP_FIREBALL][player] > 0;
    mChainlightningActive = rules.mPowerCount[POWERUP_CHAINLIGHTNING][player] > 0;
    const bool timeBomb = rules.mPowerCount[POWERUP_TIMEBOMB][player] > 0;

    mMinAngleDeg = 90 - GetAngleConstraint();
    mMaxAngleDeg = GetAngleConstraint() + 90;
    mMinAngle = DegToRadF(mMinAngleDeg);
    mMaxAngle = DegToRadF(mMaxAngleDeg);

    // The copy: the board's objects written and read back as new objects.
    DataSync writer;
    writer.StartWriteMemory(32);
    writer.SetVersion(87);
    DataSync_SyncSTLListImplSimple(writer, mBoard->mObjects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    writer.SyncPointers();
    try
    {
        DataSync reader;
        reader.StartReadMemory(writer.GetWriter()->GetDataPtr(), writer.GetWriter()->GetDataLen(), false);
        reader.SetVersion(87);
        DataSync_SyncSTLListImplSimple(reader, mCopiedObjects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
        reader.SyncPointers();
    }
    catch (const DataReaderException&)
    {
        // With an unreadable copy the search goes on without balls, and Evaluate() then falls back
        // on CalcDefAngle(). The half-read objects are unlinked first so that they can go.
        Board::BreakObjectLinks(mCopiedObjects);
        mCopiedObjects.clear();
        return;
    }

    bool powerZidStanding = false;
    for (const SmartPtr<PhysObj>& zid : rules.mOtherPegs)
        powerZidStanding |= zid->mZidInfo->mType == ZID_POWERUP;
    // Balls with an armed bomb are not stopped after 500 frames, so the search gives them longer
    // to find a detonation.
    if (timeBomb || (powerZidStanding && AIBall::mPowerup == POWERUP_TIMEBOMB))
        mFrameBudget = 1000;

    if (rules.mZenSearching)
        advance = mTurnDelay - 1;
    else if (advance <= 0)
        advance = mFrameBudget / mFramesPerUpdate - 1 + mTurnDelay;
    if (mTurnDelay > 0)
        ++advance;
    // A refining search does all its frames in one update and starts from the board as it stands.
    if (advance < 0 || refine)
        advance = 0;

    // Only the objects that change when hit are copied per ball.
    writer.StartWriteMemory(32);
    writer.SetVersion(87);
    std::list<SmartPtr<PhysObj>> privateObjects;
    std::vector<RefCount*> shared;
    std::vector<SmartPtr<Mover>> sharedHolds;
    std::vector<PhysObj*> ahead;
    for (auto it = mCopiedObjects.begin(); it != mCopiedObjects.end();)
    {
        PhysObj* obj = it->get();
        // Real balls have no place in the copy, as the search adds its own, and objects made for
        // another search are left out too.
        if (obj->mKind == KIND_BALL || obj->mAICopy)
        {
            it = mCopiedObjects.erase(it);
            continue;
        }
        obj->mAICopy = true;
        if (!obj->mLogic.empty())
        {
            // The paths its own path rides on stay shared: every ball's copy rides on the ones the
            // copy of the board moves. Its own path is copied with it, so that each copy follows
            // them from where it stood, with its own speed.
            Mover* own = obj->mMover.get();
            for (Mover* mover = own != nullptr ? own->mBaseMover.get() : nullptr; mover != nullptr;
                 mover = mover->mBaseMover.get())
            {
                if (writer.AddRefCount(mover) == 1)
                {
                    shared.push_back(mover);
                    // The list above holds bare pointers. These references keep the movers alive
                    // until the balls have been given their copies.
                    sharedHolds.emplace_back(mover);
                }
            }
            if (own != nullptr && (obj->IsMoving() || own->mBaseMover != nullptr))
                ahead.push_back(obj);
            // Taken out of the common copy and not added to the collision manager, since each ball
            // meets its own version in AIBall::Update().
            privateObjects.push_back(*it);
            it = mCopiedObjects.erase(it);
            continue;
        }
        // Pegs the imitated powers may reach: not yet hit on the board and without logic of their
        // own.
        if (obj->mZidInfo != nullptr && !obj->mZidInfo->mHit)
            mCopyZids.push_back(obj);
        if (obj->mMover == nullptr)
        {
            // Objects without a mover leave the list that is stepped each frame. They stay held
            // here and can still be hit.
            mStillObjects.push_back(*it);
            mCollisionMgr->AddObj(obj);
            it = mCopiedObjects.erase(it);
            continue;
        }
        if (obj->mId == "freeballcover" || obj->mId == "freeball" || obj->mId == "bumperhole")
            mBucketParts.push_back(*it);
        if (obj->IsMoving() || obj->mMover->mBaseMover != nullptr)
            ahead.push_back(obj);
        mCollisionMgr->AddObj(obj);
        ++it;
    }
    // Must come before the private objects are written, so that every ball reads them at their
    // advanced place.
    MoveAhead(ahead, advance);
    if (mBucketTargetRadius != 0)
        UpdateFreeBallRadius(advance);
    DataSync_SyncSTLListImplSimple(writer, privateObjects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    writer.SyncPointers();

    const float speed = gun.mSpeed;
    // Each candidate leaves from the launcher's own ball point at its angle, where the loaded ball
    // stands and the fired ball leaves: 2 units beside the barrel's axis. A start on the axis
    // itself, as far from the pivot, would fly every candidate 2 units beside the ball the
    // launcher fires at that angle, and the shot searched would not be the shot that flies.
    const int goalPegs = static_cast<int>(rules.mGoalPegs.size());
    // The result if nothing better turns up: the launcher stays where it points.
    mChosenAngle = gun.mAngle;
    mRefine = refine;

    MakeCandidates(angle, refineAngle);

    // Chainlightning: each angle also leaves later, against the moving bucket.
    std::vector<int> offsets{0};
    if (mChainlightningActive)
    {
        const PhysObj* bucket = mBoard->GetBucket();
        // Half the bucket's cycle, or 2000 when there is no moving bucket. A cycle of 800 gives
        // launches at 0, 200 and 400.
        int t = 2000;
        if (bucket != nullptr && bucket->mMover != nullptr)
            t = bucket->mMover->mTime / 2;
        // Keeps the three launch times apart, since half of 2 is still 1.
        t = std::max(t, 2);
        offsets = {0, t / 2, t};
        // The last launch gets as many frames of flight as the budget gave before.
        mFrameBudget += t;
    }
    const size_t centre = mCandidates.size() / 2;
    for (size_t i = 0; i < mCandidates.size(); ++i)
    {
        const float a = mCandidates[i];
        for (int offset : offsets)
        {
            const VezeVector2 start = gun.BallPoint(a);
            SmartPtr<AIBall> ball(new AIBall());
            // The player's candidates lie evenly around the given angle, so the middle one is the
            // shot as the player aimed it.
            if (mMode != kComputer && i == centre && offset == 0)
                mUnchangedBall = ball;
            ball->mLaunchAngle = a;
            ball->mGoalPegsLeft = goalPegs;
            if (mChainlightningActive)
                ball->SetElectrified(true, 0);
            if (mFireballActive)
                ball->SetFireball(true);
            if (timeBomb)
                ball->mDetonationFrame = 0;
            ball->SetPos(start.x, start.y);
            // The vertical part is negated because screen y grows downwards.
            ball->SetVelocity(speed * std::cos(a), -speed * std::sin(a));
            ball->mLaunchWait = offset;
            ball->mLaunchFrame = offset;
            // Held twice: here for the scoring, and in the next line as an object of the copy that
            // the physics step goes through.
            mBalls.push_back(ball);
            mCopiedObjects.push_back(SmartPtr<PhysObj>(ball.get()));
            // A later launch joins the manager in AIBall::Update() when its wait is over.
            if (offset == 0)
                mCollisionMgr->AddObj(ball.get());
            // Each call reads the same written bytes again, so each ball gets objects of its own.
            if (!privateObjects.empty())
                ball->SyncObjects(writer, shared);
        }
    }
    // The writer's copy of the private objects goes with its list. Objects among them that hold
    // each other, or themselves, let go of what they hold so that they go too; the movers the
    // balls' copies share keep the bases they ride on, so that a logic object on a moving base
    // follows it in every ball's flight.
    HeldObjects held;
    for (RefCount* mover : shared)
        held.Spare(mover);
    held.DropFromAll(privateObjects);
}

// The board moves its objects on tick by tick, in its list's order, and a path that rides on
// another adds its base's move of that tick to its centre each time it is computed. The copy is
// moved on the same way wherever a path rides on another, rather than set to the last tick at
// once: one jump would add the base's whole move in one sum, and the floats' sum of the many
// small moves is not that one, so the copy's riders would stand off the board's by the rounding,
// which a ball's bounces widen until the searched path is not the one the ball flies. A path
// that rides on none is a function of its tick alone, and there the jump is the same.
void AIMgr::MoveAhead(const std::vector<PhysObj*>& objects, int advance)
{
    if (advance <= 0)
        return;
    const bool riding = std::any_of(objects.begin(), objects.end(),
                                    [](const PhysObj* obj) { return obj->mMover->mBaseMover != nullptr; });
    if (!riding)
    {
        for (PhysObj* obj : objects)
            obj->SetMoveUpdateCnt(obj->mMoveUpdateCnt + advance);
        return;
    }
    for (int tick = 0; tick < advance; ++tick)
        for (PhysObj* obj : objects)
            obj->SetMoveUpdateCnt(obj->mMoveUpdateCnt + (obj->IsMoving() ? 1 : 0));
}

// Fills the list of launch angles. Which kind applies is tested in this order: a player's search,
// chainlightning, refining, and then the computer's ordinary search.
void AIMgr::MakeCandidates(float angle, float refineAngle)
{
    LogicMgr& rules = *mBoard->mLogicMgr;
    mCandidates.clear();
    if (mMode != kComputer)
    {
        // Steps of 0.001 radians to both sides. 120 gives 241 angles within 0.12 of the aim; the
        // hidden helper gets only 5, or 7 in the first levels, so its correction stays small.
        int k = 120;
        if (mMode == kHiddenHelper)
        {
            k = 2;
            const PlayerInfo* player = mBoard->mPosition.mCurPlayer;
            if (player != nullptr)
            {
                const int stage = player->mLastStageStage[0];
                const int level = player->mLastStageLevel[0];
                if (stage == -1 || (stage == 0 && level < 4))
                    k = 3;
            }
        }
        for (int j = -k; j <= k; ++j)
            mCandidates.push_back(KeepAngleInRange(angle + 0.001f * static_cast<float>(j)));
        return;
    }
    if (mChainlightningActive)
    {
        std::vector<PhysObj*> pegs;
        for (const SmartPtr<PhysObj>& peg : rules.mPegs)
            if (peg->mKind == KIND_ZID && !peg->mZidInfo->mHit)
                pegs.push_back(peg.get());
        std::stable_sort(pegs.begin(), pegs.end(), TempSorter);
        const size_t n = std::min<size_t>(15, pegs.size());
        int m = 0;
        // The fewer pegs there are, the more angles each one gets. Five pegs give two pairs each,
        // so up to 25 angles, each of them launched three times.
        if (n < 10 || mSkillLevel < 0)
        {
            m = 1;
            if (n <= 6)
                m = 2;
            if (n <= 3)
                m = 3;
        }
        for (size_t i = 0; i < n; ++i)
        {
            const float a = GetAngleForZid(pegs[i]);
            if (KeepAngleInRange(a) != a)
                continue;
            mCandidates.push_back(a);
            for (int j = 1; j <= m; ++j)
            {
                mCandidates.push_back(KeepAngleInRange(a - 0.02f * static_cast<float>(j)));
                mCandidates.push_back(KeepAngleInRange(a + 0.02f * static_cast<float>(j)));
            }
        }
        return;
    }
    if (mRefine)
    {
        mCandidates.push_back(refineAngle);
        return;
    }
    int n = 30;
    const size_t goals = rules.mGoalPegs.size();
    if (goals < 10 || mSkillLevel < 0)
    {
        // The last goal pegs are searched more closely: with one left the angles reach 0.04
        // radians to either side, with two 0.01.
        const int extra = goals == 1 ? 5 : goals == 2 ? 2 : goals == 3 ? 1 : 0;
        for (const SmartPtr<PhysObj>& zid : rules.mGoalPegs)
        {
            const float a = GetAngleForZid(zid.get());
            mCandidates.push_back(a);
            for (int j = 0; j < extra; ++j)
            {
                mCandidates.push_back(KeepAngleInRange(a - 0.01f * static_cast<float>(j)));
                mCandidates.push_back(KeepAngleInRange(a + 0.01f * static_cast<float>(j)));
            }
        }
        // Aimed and random angles together stay at 30: 8 goal pegs leave 22 random ones.
        if (extra == 0)
            n = 30 - static_cast<int>(goals);
    }
    for (const SmartPtr<PhysObj>& zid : rules.mOtherPegs)
        if (zid->mZidInfo->mType == ZID_POWERUP)
            mCandidates.push_back(GetAngleForZid(zid.get()));
    // The lowest skill tries only shots aimed at a goal or power peg.
    if (mSkillLevel < 0)
        return;
    // The arc open to the launcher, without the barred wedge. With limits of 10 and 170 degrees it
    // is 200, so 30 shots lie about 6.7 degrees apart and k becomes 7.
    const float arc = 360 - (mMaxAngleDeg - mMinAngleDeg);
    float step = 0;
    int k = 0;
    if (n > 0)
    {
        step = arc / static_cast<float>(n);
        k = static_cast<int>(std::ceil(step));
    }
    // Rand() % k needs a divisor of at least 1, even if the step comes out as 0.
    k = std::max(k, 1);
    for (int i = 0; i < n; ++i)
    {
        const int whole = Rand() % k;
        const int part = Rand() % 1000;
        // Walks from the right-hand limit down and round to the left, one slot per shot, with a
        // random offset so that two searches differ.
        const float d = mMinAngleDeg - static_cast<float>(i) * step - static_cast<float>(whole) +
                        static_cast<float>(part) / 1000.0f;
        mCandidates.push_back(KeepAngleInRange(DegToRadF(d)));
    }
}

void AIMgr::UpdateOneFrame()
{
    ++mFrameCounter;
    // Set anew each frame, because these fields are static and another manager may have used them
    // in between.
    AIBall::mThinkCount = mFrameCounter;
    AIBall::mAIMgr = this;
    if (mBucketTargetRadius != 0)
        UpdateFreeBallRadius(1);
    // Only flying balls move; a finished one leaves the collision manager.
    struct SearchHooks : PhysicsHooks
    {
        static bool Moves(const AIBall& ball) { return ball.mState == AIBall::kFlying; }
        void AfterBall(AIBall& ball) const
        {
            if (ball.mState == AIBall::kFinished)
            {
                // Moving on to kRemoved makes sure that a ball is taken out of the manager once.
                mCollisions.RemoveObj(&ball);
                ball.mState = AIBall::kRemoved;
            }
        }
        CollisionMgr& mCollisions;
    };
    StepPhysics(mCopiedObjects, *mCollisionMgr, mBalls, SearchHooks{{}, *mCollisionMgr});
    // The contacts are copied first: a multiball partner made by one of them joins the manager.
    const std::vector<CollisionInfo> contacts = mCollisionMgr->mCollisions;
    for (const CollisionInfo& contact : contacts)
        NotifyCollision(contact.mBall.get(), contact.mObj.get());
}

// Weighs the score of each ball by how well the shot suits the skill and mode, takes the best, and
// then may disturb the angle slightly. Most tests compare frames: how soon a goal peg follows the
// first peg.
void AIMgr::Evaluate()
{
    LogicMgr& rules = *mBoard->mLogicMgr;
    const Gun& gun = *mBoard->mGun.get();
    const int skill = mSkillLevel;
    const int player = rules.mCurPlayer;
    int bestScore = 0;
    AIBall* best = nullptr;
    bool bestFirst = false, bestEarly = false, bestSoon = false;
    std::vector<AIBall*> easyPool;
    for (const SmartPtr<AIBall>& held : mBalls)
    {
        AIBall* ball = held.get();
        // Its points and goal pegs were already added to the ball it came from.
        if (ball->mMultiballCopy)
            continue;
        const int c1 = ball->mFirstCollisionFrame;
        const int p1 = ball->mZidFrames[0];
        const int p2 = ball->mZidFrames[1];
        const int p3 = ball->mZidFrames[2];
        const int g1 = ball->mFirstGoalFrame;
        const int w1 = ball->mPowerFrame;
        const bool goalHit = g1 >= 0;
        // Something other than a peg was touched first.
        bool indirect = p1 != c1;
        bool goalFirst = goalHit && g1 == p1;
        // The goal peg must come no later than the second peg and within 25 frames of the first:
        // pegs at 40 and 52 with the goal at 52 pass. With a single peg the second frame is -1 and
        // only goalFirst can hold.
        bool goalEarly = goalHit && g1 <= p2 && g1 < p1 + 25;
        const bool goalSoon = goalHit && (p3 == -1 || g1 <= p3 + 25) && g1 - p1 < 150;
        const bool powerEarly = w1 >= 0 && w1 <= p2 && w1 < p1 + 20;
        int score = ball->mScore;
        int goalsLeft = ball->mGoalPegsLeft;
        int goalsHit = ball->mGoalPegsHit;
        if (mFireballActive && g1 >= 0 && g1 < c1 + 200)
        {
            goalEarly = goalFirst = true;
            goalsHit = 1;
        }
        // A goal peg already hit in this shot, or a shot extender taken early, meets the need for
        // a goal, so the ball is rated as if it had struck one first.
        if (rules.mGoalHitThisShot || (AIBall::mPowerup == POWERUP_SHOTEXTENDER && powerEarly))
        {
            goalEarly = goalFirst = true;
            goalsHit = 1;
        }
        if (mGuideActive)
        {
            // With the guide the player could foresee a bounce, so ricochets are not held back and
            // a goal peg gets more time to count as first.
            indirect = false;
            if (!goalFirst)
                goalFirst = goalHit && g1 <= p2 && g1 < p1 + 50;
        }
        // Detonating is worth more than flying on, so the ball is rated by its best detonation.
        // Otherwise the frame is cleared and no click is asked for.
        if (ball->mDetonationScore > score)
        {
            score = ball->mDetonationScore;
            goalsLeft = ball->mDetonationGoalsLeft;
            goalsHit = std::max(goalsHit, 1);
        }
        else
        {
            ball->mDetonationFrame = -1;
        }
        if (goalsLeft == 0 && goalsHit > 0 && !rules.mClearAllPegs)
        {
            // The shot clears the last goal peg. The bonus is larger in a duel when the opponent
            // is not more than 10000 ahead, and a low skill that gets there late receives a
            // twentieth.
            int bonus = 25000;
            if (rules.mDuel && rules.mScore[1 - player] < rules.mScore[player] + 10000)
                bonus = 100000;
            if (skill < 10 && !goalFirst && !goalEarly && (skill == 0 || !goalSoon))
                bonus /= 20;
            score += bonus;
        }
        else if (!rules.mDuel && best != nullptr && skill >= 10 && goalsHit < best->mGoalPegsHit)
        {
            // Depends on the best ball so far: one with fewer goal pegs must clearly outscore it.
            // Against 6000 it needs 9000, and 25000 is enough in any case.
            const bool keep =
                score >= 8000 && static_cast<float>(score) >= 1.5f * static_cast<float>(bestScore);
            if (!keep && score < 25000)
                score = 0;
        }
        if (skill < 10)
        {
            // Low skill favours a quick goal over many points. A direct hit with the goal first
            // counts 20 * 2 = 40 times, and below skill 0 another 10 times, so 300 becomes 120000.
            bool doubling = !indirect;
            if (goalFirst)
                score *= 20;
            else if (goalEarly)
                score *= 10;
            else if (goalSoon)
                score *= 3;
            else
                doubling = false;
            if (doubling)
                score *= 2;
            else if (skill < 0)
                score /= 5;
            if (skill < 0 && goalFirst)
                score *= 10;
        }
        if (rules.mDuel && goalsHit == 0)
            score = 0;
        if (mMode == kHiddenHelper && score > 0)
        {
            const int l = gun.GetMaxGuideLength();
            // One past the guide's length stands for a guide that shows no hit.
            const int g = gun.mGuideHitStep >= 0 ? gun.mGuideHitStep : l + 1;
            const int t0 = c1;
            // The guide shows a free path but this ball hits something within its length. That is
            // accepted only when a moving object may have come in between.
            if (g > l && t0 <= l)
            {
                if (!ball->mFirstHitMoving)
                    score = 0;
            }
            else if (g <= l && std::abs(t0 - g) > 5)
            {
                // Both hit something, but more than 5 frames apart. Only movement can explain
                // this: the guide's object has moved away, or another has moved into the path
                // earlier.
                bool keep = false;
                if (gun.mGuideHitMoving)
                    keep = ball->mFirstHitMoving || t0 >= g;
                else
                    keep = ball->mFirstHitMoving && t0 <= g;
                if (!keep)
                    score = 0;
            }
            const int h = ball->mHoleFrame;
            // The ball's hole must agree with the one on the guide to within 5 frames, unless it
            // comes after the guide's hit.
            if (std::abs(h - gun.mGuideHoleOutStep) > 5 && h <= g)
                score = 0;
        }
        if (skill < 0 && goalFirst && !indirect && score > 500)
            easyPool.push_back(ball);
        // The weighted score replaces the simulated one, so Evaluate() must not run twice over the
        // same balls.
        ball->mScore = score;
        // Starts from 0, so a ball rated 0 is not chosen, and the first of equals stays.
        if (score > bestScore)
        {
            bestScore = score;
            best = ball;
            bestFirst = goalFirst;
            bestEarly = goalEarly;
            bestSoon = goalSoon;
        }
    }

    // The lowest skill takes any direct goal shot at random, not the best one.
    if (!easyPool.empty() && skill < 0)
        best = easyPool[static_cast<size_t>(Rand()) % easyPool.size()];
    mDetonationRequest = -1;
    if (best != nullptr)
    {
        mChosenAngle = best->mLaunchAngle;
        mBest = best;
        mBestPartner = best->mPartner;
        if (best->mDetonationFrame > 0)
            mDetonationRequest = best->mDetonationFrame;
    }
    else
    {
        mBest = nullptr;
        mBestPartner = nullptr;
        CalcDefAngle();
    }
    // Skill 0 and below gets an aim error unless a detonation is planned. Skills 1 to 9 get it
    // when no early goal was found, or otherwise by a chance of 25 in 100 without the guide. From
    // 10 there is none.
    bool error = skill < 1 && mDetonationRequest < 0;
    if (!error && skill < 10 && !(bestFirst || bestEarly || bestSoon))
        error = true;
    if (!error && !mGuideActive && skill < 10 && Rand() % 100 < 25)
        error = true;
    if (error)
    {
        float e = skill < 0 ? 0.001f : 0.0001f;
        if (Rand() % 2 != 0)
            e = -e;
        // With the guide active, 70 of 100 errors are dropped again.
        if (mGuideActive && Rand() % 100 < 70)
            e = 0;
        mChosenAngle += e;
    }
    if (mBoard->mCharacterMgr != nullptr)
        mEyePos = mBoard->mCharacterMgr->GetLastLookPos();
    // A point 200 units from the launcher in the chosen direction, for the eyes to move to.
    mEyeTarget = VezeVector2(gun.GetXPos() + 200 * std::cos(mChosenAngle),
                             gun.GetYPos() - 200 * std::sin(mChosenAngle));
    if (mDetonationRequest >= 0)
        rules.mAIClickTick = mDetonationRequest;
}

void AIMgr::AimTick()
{
    LogicMgr& rules = *mBoard->mLogicMgr;
    Gun& gun = *mBoard->mGun.get();
    // The launcher waits 20 ticks after the search before it starts to turn.
    if (mFrameCounter >= mFrameBudget + 20 && gun.mAngle != mChosenAngle)
    {
        float t = mChosenAngle;
        float c = gun.mAngle;
        // Puts both angles on one unbroken run from upper left through straight down to the right.
        // The launcher then turns through the bottom and not through the barred wedge: from 180 to
        // -10 degrees goes by way of 270.
        if (t < kPi / 2)
            t += kTwoPi;
        if (c < kPi / 2)
            c += kTwoPi;
        // A tenth of the way left, so the turn slows near its end. The lower limit of 0.02 makes
        // it arrive, and the upper one of 0.4 tames large turns.
        const float step = std::clamp(std::fabs(t - c) * 0.1f, 0.02f, 0.4f);
        if (c < t)
        {
            c += step;
            // Lands on the target itself, so no remainder of the last step is left.
            if (c >= t)
                c = GetCanonicalAngleRad(t);
        }
        else
        {
            c -= step;
            if (c <= t)
                c = GetCanonicalAngleRad(t);
        }
        gun.SetAngle(c, true);
        rules.mAimAngle = c;
    }
    MoveXToY(mEyePos.x, mEyeTarget.x, 10);
    MoveXToY(mEyePos.y, mEyeTarget.y, 10);
}

// Called once a tick. It first spends the frame budget in portions, then rates the balls, then
// uses the same counter to time the aiming, and at the end hands the angle to the rules.
void AIMgr::Update()
{
    if (!mThinking)
        return;
    LogicMgr& rules = *mBoard->mLogicMgr;
    if (mFrameCounter < mFrameBudget)
    {
        int n = mFrameBudget - mFrameCounter;
        // A refining search is not spread over ticks; it runs its whole budget in this call.
        if (n > mFramesPerUpdate && !mRefine)
            n = mFramesPerUpdate;
        for (int i = 0; i < n; ++i)
            UpdateOneFrame();
        // The eyes wander from side to side while the search runs and turn round at 0 and 650.
        mEyePos.x += static_cast<float>(5 * mEyeDir);
        if (mEyePos.x != 0)
        {
            if (mEyePos.x > 650)
            {
                mEyePos.x = 650;
                mEyeDir = -1;
            }
            else if (mEyePos.x < 0)
            {
                mEyePos.x = 0;
                mEyeDir = 1;
            }
        }
    }
    else if (!mBoard->mSlowMoSkipTick)
    {
        // From here on the counter counts ticks of aiming, and ticks skipped by slow motion do not
        // count.
        ++mFrameCounter;
    }
    if (mBoard->mSlowMoSkipTick)
        return;
    if (mFrameCounter == mFrameBudget)
        Evaluate();
    if (mFrameCounter > mFrameBudget)
        AimTick();
    if (mFrameCounter >= mFrameBudget + mTurnDelay)
    {
        // Sets the exact angle even if the gradual turn has not finished. With a budget of 500 and
        // a delay of 30 this happens at 530.
        mBoard->mGun->SetAngle(mChosenAngle, true);
        rules.mAimAngle = mChosenAngle;
        mThinking = false;
        rules.mZenSearching = false;
        // In the zen state the rules get only the angle; firing is not started from here.
        if (rules.mState != LOGIC_ZENSHOT)
            rules.mFiring = true;
    }
}

void AIMgr::Draw(Graphics* g)
{
    if (!mDebugDraw || g == nullptr)
        return;
    g->SetColor(Color(0, 255, 255));
    // The best ball and its multiball partner, if it has one, are shown as a dot for each recorded
    // frame.
    for (const AIBall* ball : {mBest.get(), mBestPartner.get()})
        if (ball != nullptr)
            for (const VezeVector2& p : ball->mPath)
                g->FillRect(static_cast<int>(p.x), static_cast<int>(p.y), 1, 1);
}

} // namespace Veze
