// The collision manager: endpoint lists kept sorted by insertion sort with incremental pair
// maintenance, the per-tick pass that lets every paired ball resolve its contacts, the contact
// list of the rules and the lone-ball mode of predictions.
//
// Determinism: the pass walks the pairs in CollisionPair order (creation numbers, never
// addresses), so balls step in creation order and each sees its candidates in the same order
// on every run. After the first ticks nothing here allocates: the lists only grow to their
// largest size and are then reused.
#include "game/board/CollisionMgr.h"

#include "game/board/Ball.h"
#include "game/board/Hole.h"
#include "game/board/PhysicsClasses.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace Veze
{

namespace
{

constexpr float kRegionMargin = 75.0f;

bool IsBallInPlay(const PhysObj* obj)
{
    return obj->mKind == KIND_BALL;
}

} // namespace

CollisionInfo::CollisionInfo(Ball* ball, PhysObj* obj) : mBall(ball), mObj(obj) {}

CollisionPair::CollisionPair(PhysObj* a, PhysObj* b)
{
    if (IsBallInPlay(a) && IsBallInPlay(b))
    {
        const bool aFirst = a->mSortId < b->mSortId;
        mObj1 = aFirst ? a : b;
        mObj2 = aFirst ? b : a;
    }
    else if (IsBallInPlay(a))
    {
        mObj1 = a;
        mObj2 = b;
    }
    else
    {
        mObj1 = b;
        mObj2 = a;
    }
}

bool CollisionPair::operator<(const CollisionPair& other) const
{
    if (mObj1 != other.mObj1)
        return mObj1->mSortId < other.mObj1->mSortId;
    if (mObj2->mKind != other.mObj2->mKind)
        return mObj2->mKind < other.mObj2->mKind;
    return mObj2->mSortId < other.mObj2->mSortId;
}

bool CanPair(PhysObj* a, PhysObj* b)
{
    const bool aBall = IsBallInPlay(a);
    const bool bBall = IsBallInPlay(b);
    if (aBall && bBall)
        return a != b && static_cast<Ball*>(a)->mRealBall && static_cast<Ball*>(b)->mRealBall;
    return aBall || bBall;
}

CollisionMgr::CollisionMgr()
{
    // Every board owns a manager, so registering here guarantees that the records the board
    // reads can recreate balls, pegs, lines, polygons and holes.
    RegisterPhysicsClasses();
}

CollisionMgr::~CollisionMgr() = default;

// The record of registered objects is ordered by address only to be searched: nothing the
// manager does depends on that order.
void CollisionMgr::Register(const PhysObj* obj)
{
#ifndef NDEBUG
    const auto at =
        std::lower_bound(mRegistered.begin(), mRegistered.end(), obj, std::less<const PhysObj*>());
    assert(at == mRegistered.end() || *at != obj);
    mRegistered.insert(at, obj);
#endif
}

void CollisionMgr::Unregister(const PhysObj* obj)
{
#ifndef NDEBUG
    const auto at =
        std::lower_bound(mRegistered.begin(), mRegistered.end(), obj, std::less<const PhysObj*>());
    if (at != mRegistered.end() && *at == obj)
        mRegistered.erase(at);
#endif
}

void CollisionMgr::Clear()
{
    mRegistered.clear();
    mOwnPaired.clear();
    mPairs.clear();
    mXEndPoints.clear();
    mYEndPoints.clear();
    mCurPair = 0;
}

void CollisionMgr::InsertPair(const CollisionPair& pair)
{
    const auto at = std::lower_bound(mPairs.begin(), mPairs.end(), pair);
    if (at != mPairs.end() && !(pair < *at))
        return;
    const size_t index = static_cast<size_t>(at - mPairs.begin());
    mPairs.insert(at, pair);
    if (index < mCurPair)
        ++mCurPair;
}

void CollisionMgr::InsertOwnPair(Ball* ball, PhysObj* own)
{
#ifndef NDEBUG
    if (std::find(mOwnPaired.begin(), mOwnPaired.end(), own) == mOwnPaired.end())
        mOwnPaired.push_back(own);
#endif
    InsertPair(CollisionPair(ball, own));
}

void CollisionMgr::ErasePairAt(size_t index)
{
    mPairs.erase(mPairs.begin() + static_cast<std::ptrdiff_t>(index));
    // mCurPair is the next pair of the walk: erasing the pair being handled (or one before it)
    // lets the walk continue with the pair that followed.
    if (index < mCurPair)
        --mCurPair;
}

void CollisionMgr::ErasePair(const CollisionPair& pair)
{
    const auto at = std::lower_bound(mPairs.begin(), mPairs.end(), pair);
    if (at != mPairs.end() && !(pair < *at))
        ErasePairAt(static_cast<size_t>(at - mPairs.begin()));
}

// A passes B in the sort, A having been first: a crossing end and begin start the pair of
// their objects, a crossing begin and end end it.
void CollisionMgr::CrossEndPoints(const EndPoint& a, const EndPoint& b)
{
    if (a.mObj == b.mObj)
        return;
    if (!a.mBegin && b.mBegin)
    {
        if (CanPair(a.mObj, b.mObj) && a.mObj->CheckRectCollision(b.mObj))
            InsertPair(CollisionPair(a.mObj, b.mObj));
    }
    else if (a.mBegin && !b.mBegin)
    {
        if (CanPair(a.mObj, b.mObj))
            ErasePair(CollisionPair(a.mObj, b.mObj));
    }
}

// Takes the boxes' current values and restores the order by insertion sort, swapping only
// endpoints whose values truly cross: a list in which nothing moved costs one comparison per
// endpoint, and pegs sharing a row or a column cost nothing more than scattered ones.
//
// Endpoints of equal value: the recorded games and the rules rely on the pairs this manager has
// always produced, where every sort turned a run of equal values around, so that a ball's box
// exactly touching another box gains and loses that pair on alternate sorts. Only runs holding
// a ball's endpoint can change a pair, so only those are turned around, with their pair changes
// in the order the full sort made them.
void CollisionMgr::SortEndPoints(std::vector<EndPoint>& list)
{
    const size_t count = list.size();
    if (count == 0)
        return;
    const auto ballTie = [](const EndPoint& a, const EndPoint& b)
    { return a.mKey == b.mKey && (IsBallInPlay(a.mObj) || IsBallInPlay(b.mObj)); };
    bool ties = false;
    list[0].mKey = *list[0].mValue;
    for (size_t i = 1; i < count; ++i)
    {
        EndPoint& current = list[i];
        current.mKey = *current.mValue;
        if (list[i - 1].mKey <= current.mKey)
        {
            ties = ties || ballTie(list[i - 1], current);
            continue;
        }
        const EndPoint b = current;
        size_t j = i;
        do
        {
            CrossEndPoints(list[j - 1], b);
            list[j] = list[j - 1];
            --j;
        } while (j > 0 && list[j - 1].mKey > b.mKey);
        list[j] = b;
        ties = ties || (j > 0 && ballTie(list[j - 1], b)) || ballTie(b, list[j + 1]);
    }
    if (ties)
        TurnBallTies(list);
    assert(std::is_sorted(list.begin(), list.end(),
                          [](const EndPoint& a, const EndPoint& b) { return a.mKey < b.mKey; }));
}

void CollisionMgr::TurnBallTies(std::vector<EndPoint>& list)
{
    const size_t count = list.size();
    for (size_t first = 0; first + 1 < count;)
    {
        size_t last = first + 1;
        bool ball = IsBallInPlay(list[first].mObj);
        for (; last < count && list[last].mKey == list[first].mKey; ++last)
            ball = ball || IsBallInPlay(list[last].mObj);
        if (ball && last - first > 1)
        {
            for (size_t k = first + 1; k < last; ++k)
                for (size_t m = k; m-- > first;)
                    CrossEndPoints(list[m], list[k]);
            std::reverse(list.begin() + static_cast<std::ptrdiff_t>(first),
                         list.begin() + static_cast<std::ptrdiff_t>(last));
        }
        first = last;
    }
}

void CollisionMgr::AddObj(PhysObj* obj)
{
    for (const EndPoint& e : mXEndPoints)
    {
        if (e.mBegin && e.mObj != obj && CanPair(obj, e.mObj) && obj->CheckRectCollision(e.mObj))
            InsertPair(CollisionPair(obj, e.mObj));
    }
    AddObj(obj, &obj->mMinX, &obj->mMaxX, mXEndPoints);
    AddObj(obj, &obj->mMinY, &obj->mMaxY, mYEndPoints);
    Register(obj);
}

void CollisionMgr::AddObj(PhysObj* obj, float* begin, float* end, std::vector<EndPoint>& list)
{
    SortEndPoints(mXEndPoints);
    SortEndPoints(mYEndPoints);
    const auto below = [](const EndPoint& e, float value) { return e.mKey < value; };
    list.insert(std::lower_bound(list.begin(), list.end(), *begin, below), EndPoint(obj, begin, true));
    list.insert(std::lower_bound(list.begin(), list.end(), *end, below), EndPoint(obj, end, false));
}

void CollisionMgr::RemoveObj(PhysObj* obj, std::vector<EndPoint>& list)
{
    std::erase_if(list, [obj](const EndPoint& e) { return e.mObj == obj; });
}

void CollisionMgr::RemoveObj(PhysObj* obj)
{
    RemoveObj(obj, mXEndPoints);
    RemoveObj(obj, mYEndPoints);
    Unregister(obj);
    for (size_t i = mPairs.size(); i-- > 0;)
    {
        if (mPairs[i].mObj1 == obj || mPairs[i].mObj2 == obj)
            ErasePairAt(i);
    }
}

void CollisionMgr::HandlePair(Ball* ball, PhysObj* other)
{
    if (!ball->IsCollidableWith(other))
        return;
    switch (other->mKind)
    {
    case KIND_HOLE:
        static_cast<Hole*>(other)->CheckCollision(ball);
        break;
    case KIND_BALL:
        ball->CheckBallCollision(static_cast<Ball*>(other));
        break;
    case KIND_ZID:
    case KIND_LINE:
    case KIND_POLY:
        mCandidates.push_back(other);
        break;
    default:
        break;
    }
}

void CollisionMgr::FinishBall(Ball* ball)
{
    ball->DoCollideUpdate(mCandidates, nullptr);
    mCandidates.clear();
}

void CollisionMgr::Update(bool collect)
{
    mCandidates.clear();
    if (collect)
    {
        PhysObj::mNotifyCollisionFunc = &CollisionMgr::NotifyCollision;
        PhysObj::mNotifyCollisionData = this;
        mCollisions.clear();
    }

    // The balls' boxes are the swept boxes of their coming moves, so every object a ball may
    // reach this tick is paired with it.
    CheckBallBoxes();
    SortEndPoints(mXEndPoints);
    SortEndPoints(mYEndPoints);
    CheckPairs();

    // Holes and other balls of a ball are handled before its own step, against the positions
    // at the start of the tick; its surfaces become candidates of that step in pair order.
    Ball* current = nullptr;
    mCurPair = 0;
    while (mCurPair < mPairs.size())
    {
        const CollisionPair pair = mPairs[mCurPair++];
        assert(IsBallInPlay(pair.mObj1));
        Ball* ball = static_cast<Ball*>(pair.mObj1);
        if (ball != current)
        {
            if (current != nullptr)
                FinishBall(current);
            current = ball;
        }
        HandlePair(ball, pair.mObj2);
    }
    if (current != nullptr)
        FinishBall(current);
    mCurPair = 0;
    PhysObj::mNotifyCollisionFunc = nullptr;
}

// A ball about to move covers with its box where it is and where its velocity takes it: the sort
// pairs it from the box alone, so a ball outside its box would pass through what it was never
// paired with. A ball that has moved this tick already, or is held, does not move in the pass.
// (The checks walk plain pointers: the test build runs them unoptimised every tick.)
void CollisionMgr::CheckBallBoxes() const
{
#ifndef NDEBUG
    // Float rounding of the two ways a box is made (set afresh or moved with the ball).
    constexpr float kSlack = 1e-3f;
    const EndPoint* const end = mXEndPoints.data() + mXEndPoints.size();
    for (const EndPoint* e = mXEndPoints.data(); e != end; ++e)
    {
        if (!e->mBegin || e->mObj->mKind != KIND_BALL)
            continue;
        const Ball& ball = *static_cast<const Ball*>(e->mObj);
        if (ball.mMovedThisTick || ball.mHeld || ball.mPassMode)
            continue;
        const float r = ball.mRadius - kSlack;
        const float x1 = ball.mX + ball.mVelX;
        const float y1 = ball.mY + ball.mVelY;
        assert(ball.mMinX <= std::min(ball.mX, x1) - r && std::max(ball.mX, x1) + r <= ball.mMaxX);
        assert(ball.mMinY <= std::min(ball.mY, y1) - r && std::max(ball.mY, y1) + r <= ball.mMaxY);
    }
#endif
}

bool CollisionMgr::IsRegistered(const PhysObj* obj) const
{
    // A binary search of the record, which is ordered by address.
    const std::less<const PhysObj*> before;
    const PhysObj* const* first = mRegistered.data();
    size_t count = mRegistered.size();
    while (count > 0)
    {
        const size_t half = count / 2;
        if (before(first[half], obj))
        {
            first += half + 1;
            count -= half + 1;
        }
        else
        {
            count = half;
        }
    }
    return first != mRegistered.data() + mRegistered.size() && *first == obj;
}

// The pairs stay in strict CollisionPair order with no pair twice: the walk takes the balls in
// creation order and each ball's holes, balls and surfaces in one order, which is what makes a
// replay repeat the contacts; and the insertions and removals search the list by that order.
// Each pair is led by a ball in play, and both its objects are registered (or the second is one
// of a simulated ball's own objects, which the ball holds): an object taken off the board leaves
// no pair behind, whose pointer the next pass would follow.
void CollisionMgr::CheckPairs() const
{
#ifndef NDEBUG
    assert(mXEndPoints.size() == mYEndPoints.size() && mXEndPoints.size() == 2 * mRegistered.size());
    const CollisionPair* const pairs = mPairs.data();
    const size_t count = mPairs.size();
    for (size_t i = 0; i < count; ++i)
    {
        const CollisionPair& pair = pairs[i];
        assert(pair.mObj1->mKind == KIND_BALL);
        assert(i == 0 || pairs[i - 1] < pair);
        // A ball leads all its pairs in a run: it is looked up once.
        assert((i > 0 && pairs[i - 1].mObj1 == pair.mObj1) || IsRegistered(pair.mObj1));
        assert(IsRegistered(pair.mObj2) ||
               std::find(mOwnPaired.begin(), mOwnPaired.end(), pair.mObj2) != mOwnPaired.end());
    }
#endif
}

void CollisionMgr::NotifyCollision(PhysObj* a, PhysObj* b)
{
    if (!IsBallInPlay(a) && !IsBallInPlay(b))
        return;
    auto* mgr = static_cast<CollisionMgr*>(PhysObj::mNotifyCollisionData);
    if (mgr == nullptr)
        return;
    if (IsBallInPlay(a))
        mgr->mCollisions.emplace_back(static_cast<Ball*>(a), b);
    else
        mgr->mCollisions.emplace_back(static_cast<Ball*>(b), a);
}

void CollisionMgr::BeginUpdateOneBall(Ball* ball)
{
    mRegionMinX = ball->mMinX - kRegionMargin;
    mRegionMinY = ball->mMinY - kRegionMargin;
    mRegionMaxX = ball->mMaxX + kRegionMargin;
    mRegionMaxY = ball->mMaxY + kRegionMargin;
    mRegionObjs.clear();
    for (const EndPoint& e : mXEndPoints)
    {
        if (e.mBegin)
            continue;
        PhysObj* obj = e.mObj;
        if (mIgnorePegs && obj->mZidInfo != nullptr)
            continue;
        if (obj->CheckRectCollision(mRegionMinX, mRegionMinY, mRegionMaxX, mRegionMaxY))
            mRegionObjs.push_back(obj);
    }
}

bool CollisionMgr::UpdateOneBall(Ball* ball, VezeVector2* firstContact)
{
    mCandidates.clear();
    bool result = false;
    if (ball->mMaxX > mRegionMaxX || ball->mMinX < mRegionMinX || ball->mMinY < mRegionMinY ||
        ball->mMaxY > mRegionMaxY)
        BeginUpdateOneBall(ball);

    for (PhysObj* obj : mRegionObjs)
    {
        if (!obj->IsCollidable() || !obj->CheckRectCollision(ball))
            continue;
        switch (obj->mKind)
        {
        case KIND_HOLE:
        {
            Hole* hole = static_cast<Hole*>(obj);
            PhysObj* exit = hole->mExitObj.get();
            if (exit == nullptr || !hole->CheckCollision(ball))
                break;
            mHoleHit = true;
            ball->SetHoleOut(exit, 0);
            const bool holeMoving = hole->mMover != nullptr && hole->IsMoving();
            const bool exitMoving = exit->mMover != nullptr && exit->IsMoving();
            if (holeMoving || exitMoving)
            {
                result = true;
                if (firstContact != nullptr)
                    *firstContact = ball->GetCenter();
            }
            break;
        }
        case KIND_ZID:
        case KIND_LINE:
        case KIND_POLY:
        {
            const CollisionPair pair(ball, obj);
            const auto at = std::lower_bound(mOneBallPairs.begin(), mOneBallPairs.end(), pair);
            if (at == mOneBallPairs.end() || pair < *at)
                mOneBallPairs.insert(at, pair);
            break;
        }
        default:
            break;
        }
    }

    for (const CollisionPair& pair : mOneBallPairs)
        mCandidates.push_back(pair.mObj2);
    if (!mCandidates.empty() && ball->DoCollideUpdate(mCandidates, firstContact))
        result = true;
    if (!ball->mMovedThisTick)
        ball->DoNonCollideUpdate();
    mOneBallPairs.clear();
    return result;
}

} // namespace Veze
