// The simulated ball of the shot search: contacts, pricing, the collision filter, its frame and
// the power imitations.
#include "game/rules/AIBall.h"

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/data/DataWriter.h"
#include "game/board/CollisionMgr.h"
#include "game/board/Hole.h"
#include "game/rules/AIMgr.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Veze
{

// The static fields are shared by all simulated balls. BeginThinking2() sets the power fields
// before it makes a ball, and UpdateOneFrame() sets the clock and the manager before each step.
bool AIBall::mShowPath = false;
// The clock of the search: hit frames, flight ages and detonation frames are all values of this
// counter.
int AIBall::mThinkCount = 0;
AIMgr* AIBall::mAIMgr = nullptr;
int AIBall::mPowerup = POWERUP_NONE;
bool AIBall::mHadPowerup = false;

namespace
{

// A crumbling zid stays solid this many frames after its third hit.
constexpr int kCrumbleFrames = 97;

// Squared, so callers compare it with a squared radius: 10000 stands for 100 units and 6400 for
// 80.
float Dist2(const PhysObj* a, float x, float y)
{
    const float dx = a->GetXPos() - x;
    const float dy = a->GetYPos() - y;
    return dx * dx + dy * dy;
}

// Null while no manager is set, as after its Clear(), so callers test the result before they use
// it.
LogicMgr* Rules()
{
    return AIBall::mAIMgr != nullptr ? AIBall::mAIMgr->mBoard->mLogicMgr : nullptr;
}

} // namespace

AIBall::AIBall() : Ball(false)
{
    // Without the flag the collision manager pairs it with no other simulated ball.
    mRealBall = false;
}

AIBall::~AIBall() = default;

bool AIBall::IsComputerPlayer() const
{
    const LogicMgr* rules = Rules();
    return rules != nullptr && rules->IsComputerTurn();
}

// The hit map comes along so that the new ball earns nothing for pegs already priced. Event
// frames, path and detonation results are not copied and keep their starting values.
void AIBall::CopyAttributes(AIBall* other)
{
    mLaunchAngle = other->mLaunchAngle;
    mScore = other->mScore;
    mZidPoints = other->mZidPoints;
    mGoalPegsLeft = other->mGoalPegsLeft;
    mGoalPegsHit = other->mGoalPegsHit;
    mHitMap = other->mHitMap;
    mOwnObjects = other->mOwnObjects;
    // Must stay as long as mOwnObjects, since Update() walks both by one index. All false means
    // that no own object has a pair with this ball yet.
    mContactBits.assign(mOwnObjects.size(), false);
}

void AIBall::SyncObjects(DataSync& writer, const std::vector<RefCount*>& shared)
{
    const DataWriter* out = writer.GetWriter();
    assert(out != nullptr);
    DataSync reader;
    reader.StartReadMemory(out->GetDataPtr(), out->GetDataLen(), false);
    // Must match the version BeginThinking2() gave the writer, as the bytes are read back in that
    // layout.
    reader.SetVersion(87);
    // The shared movers are registered before the list is read, so that records referring to them
    // find these movers instead of making new ones.
    for (RefCount* object : shared)
        reader.AddRefCount(object);
    std::list<SmartPtr<PhysObj>> objects;
    DataSync_SyncSTLListImplSimple(reader, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    reader.SyncPointers();
    mOwnObjects.assign(objects.begin(), objects.end());
    mContactBits.assign(mOwnObjects.size(), false);
}

void AIBall::DropHeldObjects(HeldObjects& held)
{
    for (SmartPtr<PhysObj>& own : mOwnObjects)
        held.Take(own);
    mOwnObjects.clear();
    Ball::DropHeldObjects(held);
}

bool AIBall::IsCollidableWith(PhysObj* obj)
{
    // A multiball pair is flagged as real balls, which lets the collision manager pair them with
    // other balls too. This test leaves each of the two only its partner.
    if (mPartner != nullptr && obj->mKind == KIND_BALL)
        return obj == mPartner;
    if (!Ball::IsCollidableWith(obj))
        return false;
    ZidInfo* zid = obj->mZidInfo.get();
    if (zid == nullptr)
        return true;
    const bool multiballZid = zid->mType == ZID_POWERUP && mPowerup == POWERUP_MULTIBALL;
    // An ordinary peg stays solid however often it is hit, so the hit map matters only for the
    // three cases tested here.
    if (!multiballZid && !zid->mCrumble && !mFireball)
        return true;
    const auto hit = mHitMap.find(zid);
    if (hit == mHitMap.end())
        return true;
    // The peg that released the second ball is passed through from then on, by both balls, since
    // the copy took over the hit map.
    if (multiballZid)
        return false;
    // A fireball collides with a peg once, which prices it, and then flies through it.
    if (mFireball)
        return false;
    if (zid->mCrumble)
        return hit->second < 0 || mThinkCount - hit->second < kCrumbleFrames;
    return true;
}

// Besides real contacts, DoExploder() and DoFeverTron() call this for the pegs their power
// reaches, so those are priced alike and may start powers of their own. The hit map ends such a
// chain, because a peg already in it is not priced again.
void AIBall::NotifyCollision(PhysObj* obj)
{
    LogicMgr* rules = Rules();
    const int skill = AIMgr::mSkillLevel;
    const int now = mThinkCount;
    // Any object counts here, walls included. Evaluate() compares this frame with that of the
    // first peg to tell a direct hit from a ricochet.
    if (mFirstCollisionFrame == -1)
    {
        mFirstCollisionFrame = now;
        mFirstHitMoving = obj->mMover != nullptr && obj->IsMoving();
    }
    // Objects with logic are copies private to this ball and its multiball partner, so they may
    // react. The other objects are shared by all balls of the search and must stay as they are.
    if (!obj->mLogic.empty())
        obj->NotifyCollision(this);

    if (obj->mKind == KIND_POLY)
    {
        if (obj->mId == "freeball")
        {
            if (skill < 10)
            {
                if (mFireball)
                    mScore += 5000;
                else
                    mState = kFinished;
            }
            else if (mGoalPegsLeft == 1)
            {
                mScore -= 15000;
            }
            if (mBoardChangingPower)
                mState = kFinished;
        }
        else if (obj->mId == "flipper")
        {
            mState = kFinished;
        }
        else if (obj->mId == "freeballcover")
        {
            // The first touch of the cover is let pass; the second ends the flight.
            if (!mCoverTouched)
            {
                mCoverTouched = true;
                if (mFireball)
                    mScore += 5000;
            }
            else
            {
                mState = kFinished;
            }
        }
        else if (obj->mId == "bumperhole")
        {
            if (skill < 0)
                mState = kFinished;
            else if (skill >= 10 && mGoalPegsLeft < 3 && rules != nullptr && rules->mDuel && IsComputerPlayer())
                mScore = static_cast<int>(static_cast<float>(mScore) * 0.1f);
        }
    }

    if (obj->mKind == KIND_HOLE)
    {
        Hole* hole = static_cast<Hole*>(obj);
        // A hole without an exit swallows the ball. One with an exit sends it on, and only the
        // first entry is noted, for the comparison with the guide in Evaluate().
        if (hole->mExitObj == nullptr)
        {
            mState = kFinished;
        }
        else
        {
            if (mHoleFrame == -1)
                mHoleFrame = now;
            SetHoleOut(hole->mExitObj.get(), hole->mOutDelay);
        }
        if (obj->mId == "freeball" && skill >= 10 && rules != nullptr && !rules->mDuel && mScore > 0 &&
            !mBoardChangingPower)
            mScore += 2500;
        return;
    }

    ZidInfo* zid = obj->mZidInfo.get();
    if (zid == nullptr || zid->mHit)
        return;
    // Counted before the hit map is asked, so a second touch of the same peg also takes one of the
    // three places.
    if (mZidContacts < 3)
        mZidFrames[mZidContacts++] = now;
    if (!zid->mCrumble)
    {
        // A peg already in the map has been priced, so a repeated touch earns nothing.
        if (!mHitMap.emplace(zid, now).second)
            return;
    }
    else
    {
        // The state runs from 0 to -1 on the first hit, to -2 on the second, and on the third from
        // -3 straight to the current frame. Only the step to -1 goes on to be priced.
        int& state = mHitMap.emplace(zid, 0).first->second;
        if (state < 1)
        {
            --state;
            if (state == -3)
                state = now;
        }
        if (state != -1)
            return;
    }
    const ZidType type = zid->mType;
    if (type == ZID_GOAL && mFirstGoalFrame == -1)
        mFirstGoalFrame = now;
    if (type == ZID_POWERUP && mPowerFrame == -1)
        mPowerFrame = now;

    const bool computer = IsComputerPlayer();
    int v = 10;
    bool noMultiplier = false;
    switch (type)
    {
    case ZID_GOAL:
        v = 100;
        break;
    case ZID_SCORE:
        v = 500;
        break;
    case ZID_POWERUP:
        if (!computer)
        {
            v = 50;
            break;
        }
        switch (mPowerup)
        {
        case POWERUP_GUIDE:
        case POWERUP_SPOOKYBALL:
        case POWERUP_SHOTEXTENDER:
        case POWERUP_FIREBALL:
            v = 300;
            break;
        case POWERUP_FLIPPERS:
        case POWERUP_PYRAMID:
            v = 300;
            // Set only for a power not held when the search began. From then on the copy no longer
            // shows the board as it would be, so the catcher ends the flight and the hole bonus is
            // withheld.
            if (!mHadPowerup)
                mBoardChangingPower = true;
            break;
        case POWERUP_ZENBALL:
            v = skill < 11 ? 300 : 10;
            break;
        case POWERUP_LUCKYSPIN:
            v = 5000;
            noMultiplier = true;
            break;
        default:
            v = 100;
            break;
        }
        break;
    default:
        break;
    }

    if (computer)
    {
        // The hit map already holds this peg, while the goal count does not yet reflect it.
        const int s = static_cast<int>(mHitMap.size());
        const int g = mGoalPegsLeft;
        if (s == 1 && g == 1 && type == ZID_GOAL)
            v = static_cast<int>(static_cast<float>(v) * 1.5f);
        // Early hits weigh more, as they are the surer ones: a goal peg worth 100 becomes 333 as
        // the first hit and 200 as the third.
        v = static_cast<int>(10.0f * static_cast<float>(v) / static_cast<float>(s + 2));
        // With one or two goal pegs left the value is scaled again: 333 as the first hit with two
        // left becomes 666.
        if (g < 3)
            v = static_cast<int>(10.0f * static_cast<float>(v) / static_cast<float>(s + g + 2));
        if (s == 1 && type == ZID_GOAL && rules != nullptr && rules->mDuel)
            v = 4 * v;
    }
    if (!noMultiplier && rules != nullptr)
        v *= rules->CalcScoreMult(mGoalPegsLeft);
    if (type == ZID_SCORE)
        v = std::min(v, 10000);

    // The powers run before this peg's points are added, so pegs they reach are priced first and
    // count in the hit number used below.
    if (type == ZID_POWERUP)
    {
        switch (mPowerup)
        {
        case POWERUP_MULTIBALL:
            DoMultiball(obj);
            break;
        case POWERUP_SPACEBLAST:
            DoExploder(obj);
            break;
        case POWERUP_FLOWERPOWER:
            DoFeverTron(obj);
            break;
        case POWERUP_TIMEBOMB:
            mDetonationFrame = 0;
            break;
        default:
            break;
        }
    }

    const int before = mScore;
    mZidPoints += v;
    // Keeps the score equal to the points so far times the number of hits, bonuses aside. Two pegs
    // of 10 give 10, then 10 * 1 + 20 = 30 more, which is 40 or 20 * 2.
    mScore += v * (static_cast<int>(mHitMap.size()) - 1) + mZidPoints;
    if (type == ZID_GOAL)
    {
        ++mGoalPegsHit;
        --mGoalPegsLeft;
        if (mMultiballCopy && mPartner != nullptr)
        {
            ++mPartner->mGoalPegsHit;
            --mPartner->mGoalPegsLeft;
        }
    }
    // Evaluate() skips multiball copies, so what the copy earns is added to the ball it came from.
    if (mMultiballCopy && mPartner != nullptr)
    {
        mPartner->mZidPoints += v;
        mPartner->mScore += mScore - before;
    }
}

void AIBall::Update()
{
    if (mState != kFlying)
        return;
    if (mLaunchWait > 0)
    {
        // A later launch: it waits at the muzzle, out of every collision, until its frame.
        mMovedThisTick = true;
        if (--mLaunchWait == 0 && mAIMgr != nullptr)
            mAIMgr->mCollisionMgr->AddObj(this);
        return;
    }
    // An armed ball tries a detonation at every twentieth frame of the search's clock, from where
    // it is at that moment.
    if (mDetonationFrame >= 0 && mThinkCount % 20 == 0)
        DoTimeBomb();
    // Cleared before the base runs, so that its count of still ticks cannot build up over the
    // flight.
    mStillTicks = 0;
    Ball::Update();
    if (mShowPath)
        mPath.emplace_back(mX, mY);
    // Ends a flight after 500 frames from its own launch. A ball with a time bomb is exempt, since
    // a later detonation may still be the best.
    if (mThinkCount - mLaunchFrame > 500 && mDetonationFrame < 0)
        mState = kFinished;
    // The multiball copy shares these objects with the first ball, so updating them there as well
    // would move them twice a frame.
    if (!mMultiballCopy)
        for (const SmartPtr<PhysObj>& own : mOwnObjects)
            own->Update();
    if (mAIMgr == nullptr)
        return;
    // Own objects are not in the collision manager. Their pairs are made and erased by hand, and
    // only when the overlap changes, which the contact bits remember.
    for (size_t i = 0; i < mOwnObjects.size(); ++i)
    {
        PhysObj* own = mOwnObjects[i].get();
        const bool overlap = CheckRectCollision(own) && IsCollidableWith(own);
        if (overlap == mContactBits[i])
            continue;
        if (overlap)
            mAIMgr->mCollisionMgr->InsertOwnPair(this, own);
        else
            mAIMgr->mCollisionMgr->ErasePair(CollisionPair(this, own));
        mContactBits[i] = overlap;
    }
}

void AIBall::DoMultiball(PhysObj* zid)
{
    LogicMgr* rules = Rules();
    if (mAIMgr == nullptr)
        return;
    const float dx = zid->GetXPos() - mX;
    // The second ball leaves to the side on which the peg lies. When both stand at the same x, the
    // parity of the shot's random number decides.
    const bool left = dx < 0 || (dx == 0 && rules != nullptr && rules->mShotRand1 % 2 == 0);
    SmartPtr<AIBall> other(new AIBall());
    other->CopyAttributes(this);
    other->SetRadius(mRadius);
    other->mLaunchFrame = mLaunchFrame;
    other->mDetonationFrame = -1;
    if (mFireball)
        other->SetFireball(true);
    other->SetPos(zid->GetXPos(), zid->GetYPos());
    other->SetVelocity(left ? -0.5f : 0.5f, -3.0f);
    other->mMultiballCopy = true;
    // Both balls need the flag for the manager to pair them. The partner pointers then limit each
    // to the other.
    other->mRealBall = true;
    mRealBall = true;
    other->mPartner = this;
    mPartner = other.get();
    // The search's list owns the new ball; the partner pointers are bare and are cut in Clear()
    // before the balls go.
    mAIMgr->mBalls.push_back(other);
    mAIMgr->mCopiedObjects.push_back(SmartPtr<PhysObj>(other.get()));
    mAIMgr->mCollisionMgr->AddObj(other.get());
}

void AIBall::DoExploder(PhysObj* zid)
{
    if (mAIMgr == nullptr)
        return;
    const float x = zid->GetXPos();
    const float y = zid->GetYPos();
    // Reaches pegs up to 100 units from the power peg. The list holds only pegs that have peg
    // data, so it is read without a test.
    for (PhysObj* peg : mAIMgr->mCopyZids)
        if (peg != zid && !peg->mZidInfo->mHit && peg->mVisible && Dist2(peg, x, y) <= 10000)
            NotifyCollision(peg);
}

void AIBall::DoFeverTron(PhysObj* zid)
{
    if (mAIMgr == nullptr)
        return;
    const float x = zid->GetXPos();
    const float y = zid->GetYPos();
    // The goals are collected before any is hit, because NotifyCollision() adds to the hit map
    // that this choice reads.
    std::vector<PhysObj*> goals;
    for (PhysObj* peg : mAIMgr->mCopyZids)
        if (!peg->mZidInfo->mHit && peg->mVisible && peg->mZidInfo->mType == ZID_GOAL &&
            mHitMap.count(peg->mZidInfo.get()) == 0)
            goals.push_back(peg);
    std::stable_sort(goals.begin(), goals.end(),
                     [x, y](PhysObj* a, PhysObj* b) { return Dist2(a, x, y) < Dist2(b, x, y); });
    const LogicMgr* rules = Rules();
    const size_t total = rules != nullptr ? rules->mGoalPegs.size() : 0;
    // A fifth of the goal pegs on the real board, rounded up: 12 give 2.4 and so 3. Fewer are hit
    // if fewer are left to this ball.
    const size_t n = static_cast<size_t>(std::ceil(0.2 * static_cast<double>(total)));
    for (size_t i = 0; i < n && i < goals.size(); ++i)
        NotifyCollision(goals[i]);
}

void AIBall::DoTimeBomb()
{
    const LogicMgr* rules = Rules();
    if (mAIMgr == nullptr || rules == nullptr)
        return;
    // Works on local copies, so that trying a detonation leaves the ball's own score and hits as
    // they were.
    int g = mGoalPegsLeft;
    int s = static_cast<int>(mHitMap.size());
    int score = mScore;
    int points = mZidPoints;
    bool goal = mGoalPegsHit > 0;
    for (PhysObj* peg : mAIMgr->mCopyZids)
    {
        ZidInfo* zid = peg->mZidInfo.get();
        if (zid->mHit || !peg->mVisible || mHitMap.count(zid) != 0 || Dist2(peg, mX, mY) > 6400)
            continue;
        const int m = rules->CalcScoreMult(g);
        int v = 10;
        if (zid->mType == ZID_SCORE)
            v = 500;
        else if (zid->mType == ZID_GOAL)
        {
            v = 100;
            --g;
            goal = true;
        }
        points += v * m;
        // The same running sum as in NotifyCollision(). Here the count does not yet include this
        // peg, so nothing is subtracted from it.
        score += v * m * s + points;
        ++s;
    }
    // A detonation counts only if the shot has a goal peg by then. Of two equal scores the later
    // frame is kept.
    if (goal && score >= mDetonationScore)
    {
        mDetonationScore = score;
        mDetonationFrame = mThinkCount;
        mDetonationGoalsLeft = g;
    }
}

} // namespace Veze
