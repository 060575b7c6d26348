// Finds, once per tick, which balls may touch which board objects, lets each ball resolve its
// contacts and collects every reported contact for the rules. A sort-and-sweep broad phase:
// each registered object has a begin and an end endpoint on each axis pointing into its
// bounding box; both lists stay sorted by insertion sort, and the set of overlapping pairs
// changes only where a begin and an end cross (see SortEndPoints for endpoints of equal
// value). A second mode steps one unregistered ball alone against the objects near it, for
// predictions.
#pragma once

#include "framework/data/RefCount.h"
#include "framework/graphics/VezeVector.h"

#include <vector>

namespace Veze
{

class Ball;
class PhysObj;

// One contact of the latest update: the ball first, then what it touched. The counted
// references keep both alive until the list is cleared, even when the rules remove them.
class CollisionInfo
{
public:
    CollisionInfo() = default;
    CollisionInfo(Ball* ball, PhysObj* obj);

    SmartPtr<Ball> mBall;
    SmartPtr<PhysObj> mObj;
};

// Two registered objects whose boxes overlap, a ball in play first. Pairs sort by the first
// object's creation number, then by the second's kind (holes, balls, pegs, lines, polygons),
// then by its creation number: a walk visits balls in creation order and each ball's holes and
// balls before its surfaces.
class CollisionPair
{
public:
    CollisionPair(PhysObj* a, PhysObj* b);
    bool operator<(const CollisionPair& other) const;
    bool operator==(const CollisionPair& other) const { return mObj1 == other.mObj1 && mObj2 == other.mObj2; }

    PhysObj* mObj1;
    PhysObj* mObj2;
};

class CollisionMgr
{
public:
    class EndPoint
    {
    public:
        EndPoint(PhysObj* obj, float* value, bool begin)
            : mObj(obj), mValue(value), mKey(*value), mBegin(begin)
        {
        }

        PhysObj* mObj;
        float* mValue;
        // The value at the latest sort, which orders the list.
        float mKey;
        bool mBegin;
    };

    CollisionMgr();
    ~CollisionMgr();

    void Clear();
    void AddObj(PhysObj* obj);
    void RemoveObj(PhysObj* obj);
    // One broad- and narrow-phase pass over all registered balls; with COLLECT the contacts of
    // the pass are gathered in mCollisions.
    void Update(bool collect);
    // The contact sink that Update(true) installs.
    static void NotifyCollision(PhysObj* a, PhysObj* b);

    // The lone-ball mode for a ball that is not registered: the caller runs the ball's Update
    // before each step and installs its own sink (or none).
    void BeginUpdateOneBall(Ball* ball);
    bool UpdateOneBall(Ball* ball, VezeVector2* firstContact);

    bool mHoleHit = false;
    std::vector<EndPoint> mXEndPoints;
    std::vector<EndPoint> mYEndPoints;
    // Kept sorted by CollisionPair order without duplicates (a sorted set that allocates only
    // when it grows past its largest size so far).
    std::vector<CollisionPair> mPairs;
    // Index into mPairs of the pair that Update is handling.
    size_t mCurPair = 0;
    std::vector<PhysObj*> mCandidates;
    std::vector<CollisionInfo> mCollisions;
    float mRegionMinX = 0;
    float mRegionMaxX = 0;
    float mRegionMinY = 0;
    float mRegionMaxY = 0;
    std::vector<PhysObj*> mRegionObjs;
    bool mIgnorePegs = false;
    std::vector<CollisionPair> mOneBallPairs;

private:
    // The simulated balls of the shot search keep their pairs with their own objects.
    friend class AIBall;

    void SortEndPoints(std::vector<EndPoint>& list);
    void TurnBallTies(std::vector<EndPoint>& list);
    void CrossEndPoints(const EndPoint& a, const EndPoint& b);
    void AddObj(PhysObj* obj, float* begin, float* end, std::vector<EndPoint>& list);
    void RemoveObj(PhysObj* obj, std::vector<EndPoint>& list);
    void InsertPair(const CollisionPair& pair);
    // The pair of a simulated ball with one of its own objects, which no sweep holds: the ball
    // tests its own objects itself and holds them for as long as any of its pairs lasts.
    void InsertOwnPair(Ball* ball, PhysObj* own);
    void ErasePair(const CollisionPair& pair);
    void ErasePairAt(size_t index);
    void HandlePair(Ball* ball, PhysObj* other);
    void FinishBall(Ball* ball);
    // The test build's checks of what the pass relies on (see the definitions); nothing in a
    // build with NDEBUG.
    void Register(const PhysObj* obj);
    void Unregister(const PhysObj* obj);
    void CheckBallBoxes() const;
    bool IsRegistered(const PhysObj* obj) const;
    void CheckPairs() const;

    // The test build's record of the registered objects, by address, for CheckPairs; kept by
    // AddObj, RemoveObj and Clear (empty with NDEBUG).
    std::vector<const PhysObj*> mRegistered;
    // Likewise the simulated balls' own objects that InsertOwnPair paired, until Clear.
    std::vector<const PhysObj*> mOwnPaired;
};

// The pair condition: at least one of the two is a ball in play, and two balls in play pair
// only when both are real balls of the board.
bool CanPair(PhysObj* a, PhysObj* b);

} // namespace Veze
