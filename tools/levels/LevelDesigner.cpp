// Level composition: a placer that keeps objects apart, the shapes a level's name promises (arches,
// hills, steps, spirals, rings, combs, crowns, flowers, diamonds, columns, towers, castles, logs,
// comets, anchors, icicles, bridges, wheels, gears, clocks, doors, pistons, pendulums, levers,
// mills, vanes), the patterns that fill a board, and the recipe that picks them by difficulty.
#include "tools/levels/LevelDesigner.h"

#include "game/board/Ball.h"
#include "game/board/Brick.h"
#include "game/board/Emitter.h"
#include "game/board/Poly.h"
#include "tools/levels/LevelGeometry.h"
#include "tools/levels/LevelLauncher.h"
#include "tools/levels/LevelPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Veze::Levels
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr float kLeft = 24;
constexpr float kRight = kFieldWidth - 24;
constexpr float kMid = kFieldWidth / 2;
// Pegs along a shape stand this far apart, centre to centre: a ball passes between any two.
constexpr float kSpacing = 38;

// A small deterministic generator: the same seed gives the same level on every machine.
class Dice
{
public:
    explicit Dice(uint32_t seed) : mState(seed != 0 ? seed : 0x9E3779B9u) {}
    uint32_t Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }
    // 0 <= result < n.
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0; }
    float Between(float a, float b) { return a + (b - a) * static_cast<float>(Next() % 10001) / 10000.0f; }
    // Where between a and b this level's shape stands on its axis K (0 to 2): levels of one shape
    // take their places from a sequence that spreads them evenly (the first points of an additive
    // sequence in three dimensions), so that no two stand where the other stands.
    float Spot(float a, float b, int k) const { return a + (b - a) * mSpread[k]; }
    void SpreadAs(int n)
    {
        const double steps[3] = {0.8191725133961645, 0.6710436067037893, 0.5497004779019703};
        for (int k = 0; k < 3; ++k)
            mSpread[k] = static_cast<float>(std::fmod(0.5 + steps[k] * (n + 1), 1.0));
    }

private:
    uint32_t mState;
    float mSpread[3] = {0.5f, 0.5f, 0.5f};
};

uint32_t SeedOf(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// The highest a ball can be where it passes dx to the side of the launcher: the flattest shot
// the launcher allows (4.5 degrees below level, 4 units a tick, gravity 0.05) bounds every path
// that has not bounced yet. Goal pegs above it could only be reached by luck.
float ReachTop(float dx)
{
    dx = std::abs(dx);
    return kLauncherY + 0.0787f * dx + 0.00158f * dx * dx;
}

// Keeps every placed object at least kMinGap from the others, inside the usable field and clear
// of the launcher at every aim, and every zid where a shot can reach it; counts the zids.
bool IsStillPeg(const PhysObj& obj)
{
    return obj.mKind == KIND_ZID && obj.mZidInfo != nullptr && obj.mMover == nullptr;
}

bool IsRoundPeg(const PhysObj& obj)
{
    return obj.mKind == KIND_ZID && obj.mZidInfo != nullptr;
}

// Where a round peg stands as the level starts (a riding peg where its path has it then).
VezeVector2 StartOf(const PhysObj& peg)
{
    Outline outline;
    return OutlineAt(peg, 0, &outline) ? outline.mCentre : peg.GetCenter();
}

// The round pegs' places of the levels made before the one being made, kept in cells a peg's
// radius wide, so that a new peg finds at once the earlier levels that have a peg where it goes.
class EarlierPlaces
{
public:
    // A brick that stands still: its type and where it is.
    using StillBrick = std::pair<int, VezeVector2>;

    void AddLevel(const std::vector<VezeVector2>& places, int stage, std::vector<StillBrick> bricks)
    {
        const int level = static_cast<int>(mCounts.size());
        mCounts.push_back(static_cast<int>(places.size()));
        for (const VezeVector2& at : places)
            mCells[CellOf(at)].push_back({at, level});
        mStages.push_back(stage);
        mBricks.push_back(std::move(bricks));
    }
    // Whether an earlier level of STAGE, among the first BELOW, has a still brick of its type near
    // each of BRICKS, or as many bricks of their type about the same middle: the group would copy
    // that level's bricks where a player sees them, or the same group moved by a brick or less.
    bool StageHasBricksAt(int stage, int below, const std::vector<StillBrick>& bricks) const
    {
        for (int level = 0; level < below; ++level)
        {
            const std::vector<StillBrick>& theirs = mBricks[static_cast<size_t>(level)];
            if (mStages[static_cast<size_t>(level)] != stage || theirs.empty())
                continue;
            std::vector<StillBrick> alike;
            for (const StillBrick& t : theirs)
                if (t.first == bricks.front().first)
                    alike.push_back(t);
            if (alike.size() == bricks.size())
            {
                const VezeVector2 a = MiddleOf(alike), b = MiddleOf(bricks);
                if (std::hypot(a.x - b.x, a.y - b.y) < kSameGroupPlace)
                    return true;
            }
            const bool copied = std::all_of(
                bricks.begin(), bricks.end(),
                [&](const StillBrick& b)
                {
                    return std::any_of(theirs.begin(), theirs.end(),
                                       [&](const StillBrick& t)
                                       {
                                           return t.first == b.first &&
                                                  std::hypot(t.second.x - b.second.x,
                                                             t.second.y - b.second.y) < kSameBrickPlace;
                                       });
                });
            if (copied)
                return true;
        }
        return false;
    }
    int Levels() const { return static_cast<int>(mCounts.size()); }
    int PegsOf(int level) const { return mCounts[static_cast<size_t>(level)]; }
    // The levels below BELOW, each once, with a round peg within a peg's radius of AT.
    void LevelsNear(const VezeVector2& at, int below, std::vector<int>* levels) const
    {
        levels->clear();
        const int cx = Column(at.x), cy = Row(at.y);
        for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, kRows - 1); ++y)
            for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, kColumns - 1); ++x)
                for (const Place& place : mCells[static_cast<size_t>(y * kColumns + x)])
                    if (place.mLevel < below &&
                        std::hypot(place.mAt.x - at.x, place.mAt.y - at.y) < kPegRadius &&
                        std::find(levels->begin(), levels->end(), place.mLevel) == levels->end())
                        levels->push_back(place.mLevel);
    }

private:
    struct Place
    {
        VezeVector2 mAt;
        int mLevel;
    };
    static constexpr int kColumns = int(kFieldWidth / kPegRadius) + 1;
    static constexpr int kRows = int(kFieldHeight / kPegRadius) + 1;
    static int Column(float x) { return std::clamp(int(x / kPegRadius), 0, kColumns - 1); }
    static int Row(float y) { return std::clamp(int(y / kPegRadius), 0, kRows - 1); }
    static size_t CellOf(const VezeVector2& at)
    {
        return static_cast<size_t>(Row(at.y) * kColumns + Column(at.x));
    }

    // Bricks of two levels nearer than this stand in one place to the eye, and so do two groups
    // of as many bricks whose middles are nearer than kSameGroupPlace.
    static constexpr float kSameBrickPlace = 70;
    static constexpr float kSameGroupPlace = 110;
    static VezeVector2 MiddleOf(const std::vector<StillBrick>& bricks)
    {
        VezeVector2 sum;
        for (const StillBrick& b : bricks)
            sum = sum + b.second;
        return sum * (1.0f / static_cast<float>(bricks.size()));
    }

    std::vector<int> mCounts;
    std::vector<int> mStages;
    std::vector<std::vector<StillBrick>> mBricks;
    std::vector<std::vector<Place>> mCells = std::vector<std::vector<Place>>(size_t(kColumns * kRows));
};

class Placer
{
public:
    bool Add(PhysObj* obj)
    {
        const SmartPtr<PhysObj> keep(obj);
        if (obj->mZidInfo != nullptr && mZids >= mZidCap)
            return false;
        const Box box = SweptBox(*obj);
        if (box.mMin.x < kLeft - 14 || box.mMax.x > kRight + 14 || box.mMin.y < kUsableTop ||
            box.mMax.y > kUsableBottom)
            return false;
        const float dx = std::max(std::abs(box.mMin.x - kMid), std::abs(box.mMax.x - kMid));
        if (obj->mZidInfo != nullptr && box.mMin.y < ReachTop(dx) + 12)
            return false;
        // Below all the launcher reaches at any aim, an object keeps its room without measuring.
        static const float below = kLauncherY + LauncherReach() + kLauncherMargin;
        if (box.mMin.y < below && LauncherClearance(*obj) < kLauncherMargin)
            return false;
        // The still bricks together leave most of the launcher's first stretch open: no lid under
        // it (a rocking brick is a moving part of its own, as a peg is one).
        if (obj->GetClass() == CLASS_BRICK && obj->mMover == nullptr &&
            box.mMin.y < kLauncherY + kFirstStretchDepth + kBallRadius && CoversFirstStretch(obj))
            return false;
        // A still peg keeps its centre out of the halo, anything else the whole box it sweeps.
        const VezeVector2 at = obj->GetCenter();
        const bool still = IsStillPeg(*obj);
        if (still ? InHull(at) || InClearing(at) : InClearing(box, mClosedClearings))
            return false;
        for (const VezeVector2& shape : mShape)
        {
            const float dx =
                still ? at.x - shape.x : std::max({box.mMin.x - shape.x, shape.x - box.mMax.x, 0.0f});
            const float dy =
                still ? at.y - shape.y : std::max({box.mMin.y - shape.y, shape.y - box.mMax.y, 0.0f});
            if (std::hypot(dx, dy) < (still ? mHalo : mHalo - kSpacing))
                return false;
        }
        std::vector<int> shares;
        if (mEarlier != nullptr && IsRoundPeg(*obj))
        {
            mEarlier->LevelsNear(StartOf(*obj), mEarlierLevels, &shares);
            if (mGuarded)
                for (int level : shares)
                    if (!MayShareMoreWith(level))
                    {
                        ++mRefusedForSharing;
                        return false;
                    }
        }
        for (size_t i = 0; i < mObjects.size(); ++i)
            if (PairClearance(*obj, *mObjects[i].get(), box, mBoxes[i]) < kMinGap)
                return false;
        mObjects.push_back(keep);
        mBoxes.push_back(box);
        for (int level : shares)
            ++mShared[static_cast<size_t>(level)];
        mSharesOf.push_back(std::move(shares));
        if (obj->mZidInfo != nullptr)
            ++mZids;
        return true;
    }
    // Counts the places each round peg from now on shares with the levels made before this one,
    // the first LEVELS of EARLIER (a place shared where the two levels' pegs stand within a peg's
    // radius of each other).
    void CountSharedPlaces(const EarlierPlaces* earlier, int levels, int stage)
    {
        mEarlier = earlier;
        mStage = stage;
        mEarlierLevels = levels;
        mShared.assign(static_cast<size_t>(levels), 0);
    }
    // From now on a round peg is refused where it would make this level, of about ROUNDPEGS
    // round pegs, share more than a quarter of its places with an earlier one; none with 0.
    // SPARE places are kept under the quarter, for what may go on the board later.
    void GuardPlaces(int roundPegs, int spare = 1)
    {
        mExpectedRoundPegs = roundPegs;
        mSpare = spare;
        mGuarded = mEarlier != nullptr && roundPegs > 0;
    }
    int RoundPegs() const
    {
        return static_cast<int>(std::count_if(mObjects.begin(), mObjects.end(),
                                              [](const SmartPtr<PhysObj>& obj)
                                              { return IsRoundPeg(*obj.get()); }));
    }
    // Adds every object of a group, or none of them; none where its still bricks would lie where
    // an earlier level of the stage has its own.
    bool AddAll(const std::vector<SmartPtr<PhysObj>>& group)
    {
        const size_t objects = mObjects.size();
        const int zids = mZids;
        for (const SmartPtr<PhysObj>& obj : group)
            if (!Add(obj.get()))
            {
                Truncate(objects);
                mZids = zids;
                return false;
            }
        const std::vector<EarlierPlaces::StillBrick> bricks = StillBricksOf(mObjects);
        if (mEarlier != nullptr && !StillBricksOf(group).empty() &&
            mEarlier->StageHasBricksAt(mStage, mEarlierLevels, bricks))
        {
            Truncate(objects);
            mZids = zids;
            return false;
        }
        return true;
    }
    // The still bricks among OBJECTS.
    static std::vector<EarlierPlaces::StillBrick> StillBricksOf(const ObjectVec& objects)
    {
        std::vector<EarlierPlaces::StillBrick> bricks;
        for (const SmartPtr<PhysObj>& obj : objects)
            if (obj->GetClass() == CLASS_BRICK && obj->mMover == nullptr)
                bricks.push_back({static_cast<const Brick*>(obj.get())->mBrickType,
                                  VezeVector2(obj->GetXPos(), obj->GetYPos())});
        return bricks;
    }
    // Adds the group where the still round pegs in its way give way to it; false, changing
    // nothing, when anything else is in the way (the pegs of the level's shape too, unless
    // SHAPETOO, when the group need not keep clear of the shape either) or more than mostPegs
    // pegs would go.
    bool AddInPlaceOfPegs(const std::vector<SmartPtr<PhysObj>>& group, size_t mostPegs, bool shapeToo = false)
    {
        std::vector<size_t> inTheWay;
        for (const SmartPtr<PhysObj>& obj : group)
        {
            const Box box = SweptBox(*obj.get());
            for (size_t i = 0; i < mObjects.size(); ++i)
                if (PairClearance(*obj.get(), *mObjects[i].get(), box, mBoxes[i]) < kMinGap)
                {
                    if (!IsStillPeg(*mObjects[i].get()) || (!shapeToo && InShape(mObjects[i]->GetCenter())))
                        return false;
                    if (std::find(inTheWay.begin(), inTheWay.end(), i) == inTheWay.end())
                        inTheWay.push_back(i);
                }
        }
        if (inTheWay.size() > mostPegs)
            return false;
        ObjectVec objects;
        std::vector<Box> boxes;
        std::vector<std::vector<int>> sharesOf;
        const std::vector<int> shared = mShared;
        for (size_t i = 0; i < mObjects.size(); ++i)
            if (std::find(inTheWay.begin(), inTheWay.end(), i) == inTheWay.end())
            {
                objects.push_back(mObjects[i]);
                boxes.push_back(mBoxes[i]);
                sharesOf.push_back(mSharesOf[i]);
            }
            else
                for (int level : mSharesOf[i])
                    --mShared[static_cast<size_t>(level)];
        std::swap(objects, mObjects);
        std::swap(boxes, mBoxes);
        std::swap(sharesOf, mSharesOf);
        mZids -= static_cast<int>(inTheWay.size());
        const float halo = mHalo;
        mHalo = shapeToo ? 0 : mHalo;
        const bool added = AddAll(group);
        mHalo = halo;
        if (added)
            return true;
        std::swap(objects, mObjects);
        std::swap(boxes, mBoxes);
        std::swap(sharesOf, mSharesOf);
        mShared = shared;
        mZids += static_cast<int>(inTheWay.size());
        return false;
    }
    void AddDecoration(PhysObj* obj)
    {
        mObjects.push_back(obj);
        mBoxes.push_back(SweptBox(*obj));
        mSharesOf.emplace_back();
    }
    // Whether a peg there draws the level's shape.
    bool InShape(const VezeVector2& at) const
    {
        return std::any_of(mShape.begin(), mShape.end(),
                           [&](const VezeVector2& shape)
                           { return std::hypot(at.x - shape.x, at.y - shape.y) < 1; });
    }
    // From now on keeps what is added mHalo away from every still peg placed so far, so that
    // the shape they draw stands clear of what fills the board round it.
    void KeepClearOfShape(float halo)
    {
        for (const SmartPtr<PhysObj>& obj : mObjects)
            if (IsStillPeg(*obj.get()))
                mShape.push_back(obj->GetCenter());
        mHalo = halo;
    }

    // From now on keeps the still pegs added out of the outline round the shape's pegs (their
    // convex hull), where that outline takes at most a part MOST of the field: what fills the
    // board leaves the inside of a shape to the shape, and a shape that spans the board keeps
    // only its halo.
    void KeepOutOfShape(float most)
    {
        mHull.clear();
        std::vector<VezeVector2> pegs = mShape;
        if (pegs.size() < 3)
            return;
        std::sort(pegs.begin(), pegs.end(),
                  [](const VezeVector2& a, const VezeVector2& b)
                  { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        const auto cross = [](const VezeVector2& o, const VezeVector2& a, const VezeVector2& b)
        { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
        std::vector<VezeVector2> hull(2 * pegs.size());
        size_t k = 0;
        for (size_t i = 0; i < pegs.size(); ++i)
        {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], pegs[i]) <= 0)
                --k;
            hull[k++] = pegs[i];
        }
        for (size_t i = pegs.size() - 1, lower = k + 1; i > 0; --i)
        {
            while (k >= lower && cross(hull[k - 2], hull[k - 1], pegs[i - 1]) <= 0)
                --k;
            hull[k++] = pegs[i - 1];
        }
        hull.resize(k - 1);
        float area = 0;
        for (size_t i = 0; i < hull.size(); ++i)
        {
            const VezeVector2& a = hull[i];
            const VezeVector2& b = hull[(i + 1) % hull.size()];
            area += a.x * b.y - b.x * a.y;
        }
        if (std::abs(area) / 2 <= most * (kRight - kLeft) * (kUsableBottom - kUsableTop))
            mHull = hull;
    }
    // Whether AT lies inside the shape's outline (counter-clockwise, as KeepOutOfShape makes it).
    bool InHull(const VezeVector2& at) const { return InConvex(mHull, at); }

    // Marks the outline OUTLINE (convex, counter-clockwise, moved as the shape's pegs are moved)
    // as the room a shape needs to read: once ClearShapesRoom is called, no still peg is added in
    // it, and where EVERYTHING nothing else either.
    void NeedsRoom(std::vector<VezeVector2> outline, bool everything = false)
    {
        for (VezeVector2& at : outline)
            at = VezeVector2(at.x + mShift.x, at.y + mShift.y);
        if (everything)
            mClosedRoomNeeded.push_back(outline);
        mRoomNeeded.push_back(std::move(outline));
    }
    void ClearShapesRoom()
    {
        mClearings = mRoomNeeded;
        mClosedClearings = mClosedRoomNeeded;
    }
    bool InClearing(const VezeVector2& at) const
    {
        return std::any_of(mClearings.begin(), mClearings.end(),
                           [&](const std::vector<VezeVector2>& outline) { return InConvex(outline, at); });
    }
    // Whether the box BOX, that an object other than a still peg sweeps, reaches into one of
    // the CLEARINGS.
    static bool InClearing(const Box& box, const std::vector<std::vector<VezeVector2>>& clearings)
    {
        const VezeVector2 corners[4] = {box.mMin, VezeVector2(box.mMax.x, box.mMin.y), box.mMax,
                                        VezeVector2(box.mMin.x, box.mMax.y)};
        const auto inBox = [&](const VezeVector2& at)
        { return at.x >= box.mMin.x && at.x <= box.mMax.x && at.y >= box.mMin.y && at.y <= box.mMax.y; };
        return std::any_of(clearings.begin(), clearings.end(),
                           [&](const std::vector<VezeVector2>& outline)
                           {
                               return std::any_of(std::begin(corners), std::end(corners),
                                                  [&](const VezeVector2& at)
                                                  { return InConvex(outline, at); }) ||
                                      std::any_of(outline.begin(), outline.end(), inBox);
                           });
    }
    // Whether AT lies inside the convex counter-clockwise OUTLINE.
    static bool InConvex(const std::vector<VezeVector2>& outline, const VezeVector2& at)
    {
        if (outline.size() < 3)
            return false;
        for (size_t i = 0; i < outline.size(); ++i)
        {
            const VezeVector2& a = outline[i];
            const VezeVector2& b = outline[(i + 1) % outline.size()];
            if ((b.x - a.x) * (at.y - a.y) - (b.y - a.y) * (at.x - a.x) < 0)
                return false;
        }
        return true;
    }

    // Whether the still bricks placed so far and BRICK with them would lie across more of the
    // launcher's first stretch than a level's bricks may.
    bool CoversFirstStretch(const PhysObj* brick) const
    {
        std::vector<const PhysObj*> bricks{brick};
        for (const SmartPtr<PhysObj>& obj : mObjects)
            if (obj->GetClass() == CLASS_BRICK && obj->mMover == nullptr)
                bricks.push_back(obj.get());
        return FirstStretchCovered(bricks) > kMostFirstStretchCovered;
    }

    ObjectVec mObjects;
    std::vector<Box> mBoxes;
    int mZids = 0;
    std::vector<VezeVector2> mShape;
    std::vector<VezeVector2> mHull;
    // The rooms the shape needs to read, and those no still peg is added in from now on.
    std::vector<std::vector<VezeVector2>> mRoomNeeded;
    std::vector<std::vector<VezeVector2>> mClearings;
    // Those of them that nothing else is added in either.
    std::vector<std::vector<VezeVector2>> mClosedRoomNeeded;
    std::vector<std::vector<VezeVector2>> mClosedClearings;
    float mHalo = 0;
    // Zids beyond the cap are refused.
    int mZidCap = 1000;
    // How far the pegs of a still shape are moved from where its drawing puts them.
    VezeVector2 mShift;
    // The pegs refused so far for the places they would share with earlier levels.
    int mRefusedForSharing = 0;

    // The largest part of an earlier level's places, or of this level's ROUNDPEGS, that this
    // level shares with it.
    float MostShared(int roundPegs) const
    {
        float most = 0;
        for (int level = 0; level < mEarlierLevels; ++level)
            most = std::max(most, float(mShared[static_cast<size_t>(level)]) /
                                      float(std::max(1, std::min(mEarlier->PegsOf(level), roundPegs))));
        return most;
    }

private:
    // Whether one more shared place with the earlier LEVEL keeps the places to spare under a
    // quarter of the smaller of the two levels.
    bool MayShareMoreWith(int level) const
    {
        const int fewer = std::min(mEarlier->PegsOf(level), mExpectedRoundPegs);
        return 4 * (mShared[static_cast<size_t>(level)] + 1 + mSpare) <= fewer;
    }
    void Truncate(size_t objects)
    {
        for (size_t i = objects; i < mSharesOf.size(); ++i)
            for (int level : mSharesOf[i])
                --mShared[static_cast<size_t>(level)];
        mSharesOf.resize(objects);
        mObjects.resize(objects);
        mBoxes.resize(objects);
    }

    const EarlierPlaces* mEarlier = nullptr;
    int mEarlierLevels = 0;
    int mStage = 0;
    bool mGuarded = false;
    int mSpare = 1;
    int mExpectedRoundPegs = 0;
    // The places this level shares with each earlier level, and the earlier levels each of the
    // placed objects shares its place with.
    std::vector<int> mShared;
    std::vector<std::vector<int>> mSharesOf;
};

using Group = std::vector<SmartPtr<PhysObj>>;

// ---- peg lines

void PegAt(Placer& p, double x, double y)
{
    p.Add(MakePeg(float(x) + p.mShift.x, float(y) + p.mShift.y).get());
}

// Pegs along a straight line, about kSpacing apart (both ends included).
void PegLine(Placer& p, float x0, float y0, float x1, float y1)
{
    const float length = std::hypot(x1 - x0, y1 - y0);
    const int n = std::max(1, int(std::lround(length / kSpacing)));
    for (int i = 0; i <= n; ++i)
        PegAt(p, x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n);
}

// Pegs along an arc about (cx, cy), about spacing apart. Angles in degrees with the board's y
// growing downwards: 270 is straight up, so an arc from 200 to 340 bows upwards.
void ArcPegs(Placer& p, float cx, float cy, float r, float fromDeg, float toDeg, float spacing = kSpacing)
{
    const double sweep = (toDeg - fromDeg) * kPi / 180;
    const int n = std::max(1, int(std::abs(sweep) * r / spacing));
    for (int i = 0; i <= n; ++i)
    {
        const double a = fromDeg * kPi / 180 + sweep * i / n;
        PegAt(p, cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

// An oval of half widths RX and RY about (CX, CY), as an outline Placer::NeedsRoom takes.
std::vector<VezeVector2> Oval(float cx, float cy, float rx, float ry)
{
    std::vector<VezeVector2> outline;
    for (int i = 0; i < 24; ++i)
    {
        const double a = 2 * kPi * i / 24;
        outline.emplace_back(float(cx + rx * std::cos(a)), float(cy + ry * std::sin(a)));
    }
    return outline;
}

// A whole ring of pegs, about kSpacing apart.
void RingPegs(Placer& p, float cx, float cy, float r, float turn = 0)
{
    const int n = std::max(3, int(2 * kPi * r / kSpacing));
    for (int i = 0; i < n; ++i)
    {
        const double a = turn + 2 * kPi * i / n;
        PegAt(p, cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

// A row of pegs across the board whose height follows a sine.
void WavePegs(Placer& p, float x0, float x1, float y, float amp, float periods, float phase)
{
    const int n = int((x1 - x0) / kSpacing);
    for (int i = 0; i <= n; ++i)
    {
        const double t = i / double(n);
        PegAt(p, x0 + (x1 - x0) * t, y + amp * std::sin(phase + t * periods * 2 * kPi));
    }
}

// An Archimedean spiral about (cx, cy) from radius r0 outwards to r1 over the given turns, its
// pegs about kSpacing apart along the curve; clockwise on the screen unless mirrored.
void SpiralPegs(Placer& p, float cx, float cy, float r0, float r1, float turns, float turn0, bool mirrored)
{
    const double b = (r1 - r0) / (turns * 2 * kPi);
    for (double t = 0; t <= turns * 2 * kPi;)
    {
        const double r = r0 + b * t;
        const double a = turn0 + (mirrored ? -t : t);
        PegAt(p, cx + r * std::cos(a), cy + r * std::sin(a));
        t += kSpacing / std::sqrt(r * r + b * b);
    }
}

// Two columns of pegs HALF to each side of x, pairs about kSpacing apart from y0 down to y1.
void PegColumns(Placer& p, float x, float half, float y0, float y1)
{
    for (float y = y0; y <= y1; y += kSpacing)
    {
        PegAt(p, x - half, y);
        PegAt(p, x + half, y);
    }
}

// A lattice of pegs, every other row shifted by half a step.
void LatticePegs(Placer& p, float x0, float y0, float x1, float y1, float dx, float dy)
{
    int row = 0;
    for (float y = y0; y <= y1; y += dy, ++row)
        for (float x = x0 + (row % 2 ? dx / 2 : 0); x <= x1; x += dx)
            PegAt(p, x, y);
}

// A lattice over the whole field turned by ANGLE (radians) about its middle, shifted by (ox, oy).
void TurnedLatticePegs(Placer& p, float angle, float dx, float dy, float ox, float oy)
{
    const float c = std::cos(angle), s = std::sin(angle);
    for (int j = -12; j <= 12; ++j)
        for (int i = -12; i <= 12; ++i)
        {
            const float u = ox + i * dx + (j % 2 ? dx / 2 : 0), v = oy + j * dy;
            const float x = kMid + c * u - s * v, y = 290 + s * u + c * v;
            if (x > kLeft && x < kRight && y > 120 && y < kUsableBottom - 10)
                PegAt(p, x, y);
        }
}

// ---- the shapes of the names

// Three arches side by side, each two arcs bowing upwards on two pillars.
void LittleArches(Placer& p, Dice& dice)
{
    const float r = dice.Spot(56, 64, 2);
    const float width = 2 * (r + kSpacing) + dice.Between(8, 20);
    const float base = dice.Spot(395, 410, 1);
    for (int k = -1; k <= 1; ++k)
    {
        const float cx = kMid + k * width;
        const float cy = base - (k == 0 ? dice.Between(40, 55) : 0);
        ArcPegs(p, cx, cy, r + kSpacing, 190, 350);
        ArcPegs(p, cx, cy, r, 205, 335);
        for (float leg = 1; leg <= 2; ++leg)
        {
            PegAt(p, cx - r - kSpacing, cy + leg * kSpacing);
            PegAt(p, cx + r + kSpacing, cy + leg * kSpacing);
        }
    }
}

// One great arch: three arcs bowing upwards over two pillars.
void GreatArch(Placer& p, Dice& dice)
{
    const float cx = kMid + dice.Spot(-25, 25, 0);
    const float cy = dice.Spot(420, 440, 1);
    const float r = dice.Spot(140, 160, 2);
    for (int i = 0; i < 3; ++i)
        ArcPegs(p, cx, cy, r + kSpacing * i, 200 - 4 * i, 340 + 4 * i);
    for (int side = -1; side <= 1; side += 2)
        for (float y = cy - 10; y < kUsableBottom - 12; y += kSpacing)
            PegAt(p, cx + side * (r + kSpacing), y);
}

// Two hills side by side: arcs bowing upwards, one inside the other.
void Hills(Placer& p, Dice& dice)
{
    const float apart = dice.Spot(150, 165, 0);
    const float base = dice.Spot(410, 430, 1);
    for (int side = -1; side <= 1; side += 2)
    {
        const float cx = kMid + side * apart;
        const float r = dice.Between(118, 130);
        ArcPegs(p, cx, base, r, 200, 340);
        ArcPegs(p, cx, base + 10, r - kSpacing - 4, 210, 330);
        ArcPegs(p, cx, base + 20, r - 2 * kSpacing - 8, 220, 320);
    }
}

// Steps down from the middle to both sides, two flights one under the other.
void Steps(Placer& p, Dice& dice)
{
    const float tread = dice.Spot(84, 96, 0);
    const float rise = dice.Spot(44, 52, 2);
    const float top = dice.Spot(150, 165, 1);
    for (int flight = 0; flight < 2; ++flight)
    {
        const float y0 = top + flight * dice.Between(118, 130);
        for (int step = 0; step < 4; ++step)
            for (int side = -1; side <= 1; side += 2)
            {
                if (step == 0 && side > 0)
                    continue;
                const float cx = kMid + side * step * tread;
                const float y = y0 + step * rise;
                for (int i = -1; i <= 1; ++i)
                    PegAt(p, cx + i * kSpacing, y);
            }
    }
}

// A spiral about the middle of the board.
void Spiral(Placer& p, Dice& dice, bool big)
{
    // Its arms lie more than twice as far apart as its pegs along them, so that it reads as one
    // line winding outwards rather than as rings.
    const float turns = big ? dice.Spot(1.55f, 1.75f, 2) : dice.Spot(1.4f, 1.55f, 2);
    const float start = dice.Between(0, 6.28f);
    const bool clockwise = dice.Below(2) != 0;
    SpiralPegs(p, kMid + dice.Spot(-30, 30, 0), dice.Spot(280, 300, 1), 30, big ? 175 : 150, turns, start,
               clockwise);
}

// Rings within rings.
void Rings(Placer& p, Dice& dice)
{
    const float cx = kMid + dice.Spot(-30, 30, 0);
    const float cy = dice.Spot(285, 300, 1);
    const float outer = dice.Spot(150, 165, 2);
    for (float r = outer; r > 30; r -= dice.Between(52, 62))
        RingPegs(p, cx, cy, r, dice.Between(0, 1));
}

// Rows of waves across the board.
void Waves(Placer& p, Dice& dice)
{
    const float amp = dice.Spot(18, 28, 2);
    const float periods = dice.Between(1.5f, 2.5f);
    const float gap = dice.Spot(66, 76, 0);
    for (float y = dice.Spot(190, 205, 1); y < 450; y += gap)
        WavePegs(p, kLeft + 16, kRight - 16, y, amp, periods, y / 60);
}

// A staggered lattice over most of the board.
void Lattice(Placer& p, Dice& dice)
{
    const float dx = dice.Spot(48, 56, 0);
    const float dy = dice.Spot(40, 46, 2);
    LatticePegs(p, dice.Spot(60, 80, 1), dice.Between(170, 185), kRight - 40, 440, dx, dy);
}

// The cells of a honeycomb: a triangular lattice with every third point left out.
void Comb(Placer& p, Dice& dice)
{
    const float s = kSpacing + dice.Spot(0, 4, 2);
    const float h = s * 0.8660254f;
    const float x0 = dice.Spot(kMid - s, kMid + s, 0), y0 = dice.Spot(185, 200, 1);
    for (int j = 0; y0 + j * h < 445; ++j)
        for (int i = -20; i <= 20; ++i)
        {
            const float x = x0 + s * (i + j / 2.0f);
            if (((i - j) % 3 + 3) % 3 == 0 || x < 70 || x > kFieldWidth - 70)
                continue;
            PegAt(p, x, y0 + j * h);
        }
}

// A crown: a band of two rows with five points rising from it, a jewel over each point.
void Crown(Placer& p, Dice& dice)
{
    const float base = dice.Spot(330, 350, 1);
    const float height = dice.Spot(95, 110, 2);
    const float x0 = 105, x1 = kFieldWidth - 105;
    const int points = 5;
    const float each = (x1 - x0) / points;
    for (int k = 0; k < points; ++k)
    {
        const float left = x0 + k * each;
        PegLine(p, left, base, left + each / 2, base - height);
        PegLine(p, left + each / 2, base - height, left + each, base);
        PegAt(p, left + each / 2, base - height - kSpacing);
    }
    PegLine(p, x0, base + kSpacing + 4, x1, base + kSpacing + 4);
}

// Vertical columns of pegs that sway like weeds or strings; five where the stage's moving parts
// must find room between them.
void Columns(Placer& p, Dice& dice, bool roomy)
{
    const int more = dice.Below(2);
    const int columns = roomy ? 5 : 6 + more;
    const float swing = dice.Spot(12, 22, 2);
    const float phase = dice.Spot(0, 6, 0);
    // Where there are five, each is two strands side by side, so that it reads as one line.
    const float half = roomy ? 18 : 0;
    float top = kUsableBottom;
    for (int c = 0; c < columns; ++c)
    {
        const float x = 70.0f + c * (510.0f / (columns - 1));
        const float y0 = std::max(190.0f, ReachTop(x - kMid) + 30);
        top = std::min(top, y0);
        for (float y = y0; y < 455; y += kSpacing)
        {
            const float at = x + swing * std::sin(y / 45 + c + phase);
            PegAt(p, at - half, y);
            if (roomy)
                PegAt(p, at + half, y);
        }
    }
    // Nothing else stands between the strands.
    const float x0 = 70 - half - swing - 12, x1 = 580 + half + swing + 12;
    p.NeedsRoom({{x0, top - 12}, {x1, top - 12}, {x1, 470}, {x0, 470}});
}

// Straight rows across the board, every other one shifted.
void Rows(Placer& p, Dice& dice)
{
    const float gap = dice.Spot(60, 72, 0);
    const float step = dice.Spot(44, 52, 2);
    int row = 0;
    for (float y = dice.Spot(185, 200, 1); y < 450; y += gap, ++row)
        for (float x = kLeft + 24 + (row % 2 ? step / 2 : 0); x < kRight - 16; x += step)
            PegAt(p, x, y);
}

// Three diamonds of pegs.
void Diamonds(Placer& p, Dice& dice)
{
    for (int d = 0; d < 3; ++d)
    {
        const float cx = 150.0f + 175 * d, cy = (d == 1 ? 260.0f : 330.0f) + dice.Between(-15, 15);
        const float r = dice.Spot(74, 82, 2);
        for (float t = -r; t <= r + 1; t += kSpacing * 0.72f)
        {
            PegAt(p, cx + t, cy - (r - std::abs(t)));
            PegAt(p, cx + t, cy + (r - std::abs(t)));
        }
        PegAt(p, cx, cy);
    }
}

// A flower: a round heart of pegs and its petals, straight bricks pointing out from it all round
// but under the launcher, and the sky round it kept clear so that it reads.
void Petals(Placer& p, Dice& dice)
{
    const int petals = 9 + dice.Below(2);
    const float cx = kMid + dice.Spot(-20, 20, 0), cy = dice.Spot(292, 306, 1);
    constexpr float kHeart = 44, kLength = 56;
    const float inner = kHeart + kPegRadius + kMinGap + 8;
    const float turn = dice.Spot(0, 1, 2);
    PegAt(p, cx, cy);
    RingPegs(p, cx, cy, kHeart, turn);
    for (int k = 0; k < petals; ++k)
    {
        // Where the ball leaves the launcher, the flower leaves a gap.
        const double a = std::remainder(kPi / 2 + turn + k * 2 * kPi / petals, 2 * kPi);
        if (std::abs(a + kPi / 2) < 0.4)
            continue;
        // A brick's length runs along (sin angle, cos angle) on the board.
        const float middle = inner + kLength / 2;
        p.Add(MakeStraightBrick(float(cx + middle * std::cos(a)) + p.mShift.x,
                                float(cy + middle * std::sin(a)) + p.mShift.y, kLength,
                                float(90 - a * 180 / kPi))
                  .get());
    }
    const float reach = inner + kLength + 6;
    p.NeedsRoom(Oval(cx, cy, reach, reach), true);
}

// Two crescents facing each other, a bowl between them and a dome over it.
void Crescents(Placer& p, Dice& dice)
{
    const float r = dice.Spot(125, 140, 2);
    const float cy = dice.Spot(300, 315, 1);
    ArcPegs(p, 195, cy, r, 100, 260);
    ArcPegs(p, 455, cy, r, -80, 80);
    ArcPegs(p, kMid, cy - 30, 80, 205, 335);
    ArcPegs(p, kMid, cy + 20, 70, 30, 150);
}

// A funnel over a lattice.
void Funnel(Placer& p, Dice& dice)
{
    const float neck = dice.Spot(40, 60, 0);
    const float top = dice.Spot(200, 215, 1);
    PegLine(p, kLeft + 40, top, kMid - neck, 340);
    PegLine(p, kRight - 40, top, kMid + neck, 340);
    LatticePegs(p, dice.Between(70, 90), 385, kRight - 40, 450, dice.Spot(50, 56, 2), 42);
}

// A tower: two walls of pegs standing from the floor under a pointed roof, a window of pegs
// between them.
void Tower(Placer& p, Dice& dice)
{
    const float cx = kMid + dice.Spot(-40, 40, 0);
    const float half = dice.Spot(52, 58, 2);
    const float top = dice.Spot(232, 242, 1);
    for (float y = top; y < kUsableBottom - 12; y += kSpacing)
    {
        PegAt(p, cx - half, y);
        PegAt(p, cx + half, y);
    }
    PegLine(p, cx - half - 26, top - 8, cx, top - 56);
    PegLine(p, cx, top - 56, cx + half + 26, top - 8);
    // Its floors.
    for (float y = top + 2 * kSpacing; y < kUsableBottom - 12; y += 3 * kSpacing)
        for (int k = 0; k < 2; ++k)
            PegAt(p, cx - half + kSpacing * (k + 1), y);
}

// A castle: two towers with battlements and a wall between them crowned with merlons.
void Castle(Placer& p, Dice& dice)
{
    const float apart = dice.Spot(165, 180, 0);
    const float top = dice.Spot(220, 235, 1);
    const float half = 30;
    for (int side = -1; side <= 1; side += 2)
    {
        const float cx = kMid + side * apart;
        for (float y = top; y < kUsableBottom - 12; y += kSpacing)
        {
            PegAt(p, cx - half, y);
            PegAt(p, cx + half, y);
        }
        PegAt(p, cx, top - kSpacing);
    }
    const float wall = top + dice.Spot(90, 110, 2);
    const float x0 = kMid - apart + half + kSpacing + 4, x1 = kMid + apart - half - kSpacing - 4;
    const int n = std::max(2, int(std::lround((x1 - x0) / kSpacing)));
    for (int i = 0; i <= n; ++i)
    {
        const float x = x0 + (x1 - x0) * i / n;
        PegAt(p, x, wall);
        PegAt(p, x, wall + kSpacing + 4);
        if (i % 2 == 0)
            PegAt(p, x, wall - kSpacing);
    }
}

// A hollow log lying on its side: two long rows of pegs closed by round ends.
void Log(Placer& p, Dice& dice)
{
    const float cy = dice.Spot(290, 320, 1);
    const float r = dice.Spot(56, 62, 2);
    const float x0 = kMid - dice.Spot(150, 170, 0), x1 = kMid + dice.Spot(150, 170, 0);
    PegLine(p, x0, cy - r, x1, cy - r);
    PegLine(p, x0, cy + r, x1, cy + r);
    ArcPegs(p, x0, cy, r, 120, 240);
    ArcPegs(p, x1, cy, r, -60, 60);
    RingPegs(p, x1, cy, r - kSpacing + 8);
}

// A comet: a round head of pegs high on one side, three streaks of bricks, its tail, streaming
// from it down across the board.
void Comet(Placer& p, Dice& dice)
{
    const float side = dice.Below(2) == 0 ? -1.0f : 1.0f;
    const float hx = kMid + side * dice.Spot(150, 175, 0), hy = dice.Spot(205, 225, 1);
    const float r = 46;
    RingPegs(p, hx, hy, r, dice.Between(0, 1));
    // The head keeps a clear sky round it, so that it reads as the comet's head.
    p.NeedsRoom(Oval(hx, hy, r + 84, r + 84));
    const float angle = dice.Spot(0.5f, 0.62f, 2);
    const float ux = -side * std::cos(angle), uy = std::sin(angle);
    const float nx = -uy, ny = ux;
    // Each line of the tail a streak of straight bricks, end to end a ball's width apart.
    constexpr float kStreak = 72, kGap = kMinGap + 10;
    for (int k = -1; k <= 1; ++k)
    {
        const float sx = hx + ux * (r + 36) + nx * k * 40, sy = hy + uy * (r + 36) + ny * k * 40;
        const float length = 300 - 40 * std::abs(k);
        const float dx = ux * length + nx * k * 30, dy = uy * length + ny * k * 30;
        const float span = std::hypot(dx, dy);
        const float along = float(std::atan2(dx, dy) * 180 / kPi);
        const int bricks = std::max(1, int((span + kGap) / (kStreak + kGap)));
        for (int i = 0; i < bricks; ++i)
        {
            const float at = (kStreak / 2 + i * (kStreak + kGap)) / span;
            p.Add(MakeStraightBrick(sx + dx * at + p.mShift.x, sy + dy * at + p.mShift.y, kStreak, along)
                      .get());
        }
    }
}

// An anchor: a ring at the top of its shank, a stock across it, a bowl at its foot ending in
// two flukes.
void Anchor(Placer& p, Dice& dice)
{
    const float cx = kMid + dice.Spot(-40, 40, 0);
    const float top = dice.Spot(222, 232, 1);
    const float r = dice.Spot(136, 146, 2);
    const float bowl = kUsableBottom - 14 - r;
    RingPegs(p, cx, top, 32, 0.4f);
    for (float y = top + 32 + kSpacing; y < bowl + r - kSpacing; y += kSpacing)
        PegAt(p, cx, y);
    const float stock = top + 32 + 2 * kSpacing;
    PegLine(p, cx - 2 * kSpacing, stock, cx - kSpacing, stock);
    PegLine(p, cx + kSpacing, stock, cx + 2 * kSpacing, stock);
    ArcPegs(p, cx, bowl, r, 15, 165);
    for (int s = -1; s <= 1; s += 2)
        PegAt(p, cx + s * (r * 0.966f + 26), bowl + r * 0.259f - 30);
}

// A hall of icicles: a ceiling of pegs and icicles of pegs hanging from it, long and short.
void Icicles(Placer& p, Dice& dice)
{
    const float y0 = dice.Spot(200, 210, 1);
    const float x0 = 80 + dice.Spot(0, 20, 0);
    const int n = int((kFieldWidth - 80 - x0) / kSpacing);
    const int lengths[] = {3, 5, 2, 4, 5, 3, 5, 2, 4};
    const int first = dice.Below(3);
    for (int i = 0; i <= n; ++i)
    {
        const float x = x0 + i * kSpacing;
        PegAt(p, x, y0);
        if (i % 2 == 1)
            for (int k = 1; k <= lengths[(i / 2 + first) % 9]; ++k)
                PegAt(p, x, y0 + k * kSpacing);
    }
}

// ---- moving parts

// Pegs on a circle turning about its centre.
Group Orbit(float cx, float cy, float r, int n, int time, bool clockwise)
{
    Group group;
    for (int i = 0; i < n; ++i)
    {
        SmartPtr<Ball> peg = MakePeg(cx, cy);
        Ride(peg.get(), VezeVector2(cx, cy), {clockwise ? -3 : 3, int(r), time, float(i) / n});
        group.push_back(peg.get());
    }
    return group;
}

// A chain of pegs hanging from a pivot and swinging.
Group Pendulum(float cx, float cy, int links, float spacing, float swing, int time)
{
    Group group;
    for (int i = 1; i <= links; ++i)
    {
        SmartPtr<Ball> peg = MakePeg(cx, cy);
        Ride(peg.get(), VezeVector2(cx, cy), {14, int(spacing * i), time, 0.75f, 0, swing});
        group.push_back(peg.get());
    }
    return group;
}

// A shape turning in place: a bar, a triangle or a cross (the cogs of a gear).
Group Spinner(int kind, float cx, float cy, float size, int time, bool clockwise, uint32_t fill)
{
    SmartPtr<Poly> shape;
    switch (kind)
    {
    case 0:
        shape = MakeBox(cx, cy, size * 2, 12, fill, 0xFFFFFF);
        break;
    case 1:
        shape = MakeRegularPoly(cx, cy, 3, size, 0, fill, 0xFFFFFF);
        break;
    default:
        // Listed from a corner of its middle square, from where every corner is seen: the fan of
        // triangles the board fills a polygon with, all from its first corner, covers the cross
        // and nothing between its arms.
        shape = MakePoly(cx, cy,
                         {{-6, -6},
                          {-6, -size},
                          {6, -size},
                          {6, -6},
                          {size, -6},
                          {size, 6},
                          {6, 6},
                          {6, size},
                          {-6, size},
                          {-6, 6},
                          {-size, 6},
                          {-size, -6}},
                         fill, 0xFFFFFF);
        break;
    }
    Ride(shape.get(), VezeVector2(cx, cy), {clockwise ? -8 : 8, 0, time});
    return {shape.get()};
}

// A bar sliding to and fro, up and down when vertical.
Group Slider(float cx, float cy, float w, int reach, int time, bool vertical, uint32_t fill)
{
    SmartPtr<Poly> bar =
        vertical ? MakeBox(cx, cy, 12, w, fill, 0xFFFFFF) : MakeBox(cx, cy, w, 12, fill, 0xFFFFFF);
    Ride(bar.get(), VezeVector2(cx, cy), {vertical ? 1 : 2, reach, time});
    return {bar.get()};
}

// A bar rocking about its middle like a lever.
Group Lever(float cx, float cy, float w, int time, float swing, uint32_t fill)
{
    SmartPtr<Poly> bar = MakeBox(cx, cy, w, 12, fill, 0xFFFFFF);
    Ride(bar.get(), VezeVector2(cx, cy), {9, 0, time, 0, 0, swing});
    return {bar.get()};
}

// A brick arc rocking about its centre.
Group RockingBrick(float cx, float cy, int time, float scale = 1)
{
    SmartPtr<Brick> brick = MakeCurvedBrick(cx, cy, 60 * scale, 90, 100, 16);
    Ride(brick.get(), VezeVector2(cx, cy), {9, 0, time / 2, 0, 0, 0.6f});
    return {brick.get()};
}

// Tries a group at places the dice choose until one fits; where none does, puts it where it
// takes the place of the fewest still pegs. False when it found no place at all.
bool PlaceSomewhere(Placer& p, Dice& dice, float x0, float x1, float y0, float y1,
                    const std::function<Group(float, float)>& make, int tries = 80, size_t mostPegs = 12)
{
    for (int i = 0; i < tries; ++i)
    {
        const float x = dice.Between(x0, x1), y = dice.Between(y0, y1);
        if (p.AddAll(make(x, y)))
            return true;
    }
    for (size_t most = 1; most <= mostPegs; ++most)
        for (int i = 0; i < tries / 4; ++i)
        {
            const float x = dice.Between(x0, x1), y = dice.Between(y0, y1);
            if (p.AddInPlaceOfPegs(make(x, y), most))
                return true;
        }
    return false;
}

// The shapes that fill the board with a field of pegs (a lattice, rows, waves, a honeycomb,
// columns): a few of their pegs may give way to a moving part or a group of bricks that finds
// no room round them, and the field still reads as it did.
bool IsFieldOfPegs(int shape);

// One form of a group of objects: what makes it at a place, and where it is tried.
struct Form
{
    float mX0, mX1, mY0, mY1;
    std::function<Group(float, float)> mMake;
};

// Where PlaceSomewhere found no place on a board whose name's shape is a field of pegs, puts one
// of the forms in the place of the fewest of the field's pegs (at most mostPegs), at places the
// dice choose.
bool PlaceInField(Placer& p, Dice& dice, int shape, const std::vector<Form>& forms, size_t mostPegs = 12,
                  int tries = 20)
{
    if (!IsFieldOfPegs(shape))
        return false;
    for (size_t most = 1; most <= mostPegs; ++most)
        for (const Form& form : forms)
            for (int i = 0; i < tries; ++i)
            {
                const float x = dice.Between(form.mX0, form.mX1), y = dice.Between(form.mY0, form.mY1);
                if (p.AddInPlaceOfPegs(form.mMake(x, y), most, true))
                    return true;
            }
    return false;
}

// ---- bricks and decoration

// Curved bricks along an arc, a ball's width apart. Angles as ArcPegs has them.
Group BrickArc(float cx, float cy, float r, float fromDeg, float toDeg, int n)
{
    Group group;
    const float gapDeg = float((kMinGap + 6) / r * 180 / kPi);
    const float each = (toDeg - fromDeg) / n;
    for (int i = 0; i < n; ++i)
    {
        const float mid = fromDeg + each * (i + 0.5f);
        // The brick's angle counts counter-clockwise with y up; the arc's angles run with y down.
        group.push_back(MakeCurvedBrick(cx, cy, r, -mid, each - gapDeg, 16).get());
    }
    return group;
}

// Straight bricks lying in a row.
Group BrickRow(float x0, float y, int n, float length, float tilt)
{
    Group group;
    for (int i = 0; i < n; ++i)
        group.push_back(MakeStraightBrick(x0 + i * (length + kMinGap + 10), y, length, 90 + tilt).get());
    return group;
}

// Straight bricks standing end to end in a column, from y0 down.
Group BrickColumn(float x, float y0, int n, float length)
{
    Group group;
    for (int i = 0; i < n; ++i)
        group.push_back(MakeStraightBrick(x, y0 + i * (length + kMinGap + 10), length, 0).get());
    return group;
}

// A glow of particles that never touches the ball.
void Sparkles(Placer& p, float x, float y, uint32_t colour)
{
    SmartPtr<Emitter> emitter(new Emitter());
    emitter->mCollidable = false;
    emitter->mOutlineColor = 0;
    emitter->mParticleImageName = "sparkle";
    emitter->SetPos(x, y);
    emitter->SetSize(60, 30);
    emitter->mColorR.SetConstant((colour >> 16 & 0xFF) / 255.0);
    emitter->mColorG.SetConstant((colour >> 8 & 0xFF) / 255.0);
    emitter->mColorB.SetConstant((colour & 0xFF) / 255.0);
    p.AddDecoration(emitter.get());
}

uint32_t ShapeColour(const LevelPlan& plan, int n)
{
    const uint32_t colours[] = {0x5B6C8F, 0x7A5C8E, 0x4E8A7A, 0x8E6C4E};
    // The colours take turns, passing over those too near the stage's sky to stand out from it
    // (the farthest where none is far enough).
    const auto fromSky = [&](uint32_t colour)
    {
        const auto channel = [](uint32_t c, int shift) { return static_cast<float>((c >> shift) & 0xFF); };
        return std::hypot(channel(colour, 16) - channel(plan.mSky, 16),
                          channel(colour, 8) - channel(plan.mSky, 8),
                          channel(colour, 0) - channel(plan.mSky, 0));
    };
    constexpr float kLeastFromSky = 60;
    uint32_t farthest = colours[0];
    for (int k = 0; k < 4; ++k)
    {
        const uint32_t colour = colours[(plan.mStage + n + 4 + k) % 4];
        if (fromSky(colour) >= kLeastFromSky)
            return colour;
        if (fromSky(colour) > fromSky(farthest))
            farthest = colour;
    }
    return farthest;
}

// ---- the recipe

// The board's main shapes. The first ones stand still; the rest are built round moving parts and
// serve only levels that have movers.
enum Shape
{
    kLittleArches,
    kGreatArch,
    kHills,
    kSteps,
    kSpiral,
    kBigSpiral,
    kRings,
    kWaves,
    kLattice,
    kComb,
    kCrown,
    kColumns,
    kRows,
    kDiamonds,
    kPetals,
    kCrescents,
    kFunnel,
    kTower,
    kCastle,
    kLog,
    kComet,
    kAnchor,
    kIcicles,
    kBridge, // bricks
    kStillShapes,
    kWheel = kStillShapes, // movers from here on
    kSpinningShape,
    kGears,
    kClock,
    kDoors,
    kPistons,
    kLift,
    kFerry,
    kSwing,
    kLevers,
    kMill,
    kTwinOrbits,
    kVane,
    kShapes
};

// The shapes the dice choose from for a level whose name promises none.
constexpr Shape kFreeShapes[] = {kWaves,     kLattice, kRows,    kDiamonds, kPetals,
                                 kCrescents, kFunnel,  kColumns, kRings,    kComb};

bool IsFieldOfPegs(int shape)
{
    return shape == kLattice || shape == kRows || shape == kWaves || shape == kComb || shape == kColumns;
}

// The kinds of the stage's other moving parts.
enum Mover
{
    kAnyMover = -1,
    kOrbitMover,
    kSpinnerMover,
    kSliderMover,
    kPendulumMover,
    kRockingBrickMover,
};

// What a level's name promises: its main shape and, where it asks for one, the kind of its first
// other moving part.
struct NamedShape
{
    const char* mName;
    Shape mShape;
    int mMover;
};
const NamedShape kNamedShapes[] = {
    {"littlearches", kLittleArches, kAnyMover},
    {"dewdropsteps", kSteps, kAnyMover},
    {"lanternrow", kRows, kAnyMover},
    {"honeycomb", kComb, kAnyMover},
    {"gardengate", kGreatArch, kAnyMover},
    {"twinhills", kHills, kAnyMover},
    {"snailspiral", kSpiral, kAnyMover},
    {"willowweave", kWaves, kAnyMover},
    {"dandeliondrift", kPetals, kAnyMover},
    {"turningtide", kSpinningShape, kAnyMover},
    {"carousel", kWheel, kAnyMover},
    {"windvane", kVane, kAnyMover},
    {"slidingdoors", kDoors, kAnyMover},
    {"papermill", kMill, kAnyMover},
    {"orbitdance", kTwinOrbits, kAnyMover},
    {"clockworkorchard", kClock, kAnyMover},
    {"mothcircle", kRings, kAnyMover},
    {"rollingbarrels", kWheel, kAnyMover},
    {"pendulumpark", kSwing, kAnyMover},
    {"brickbridge", kBridge, kAnyMover},
    {"ringroad", kRings, kAnyMover},
    {"curvedcanyon", kCrescents, kAnyMover},
    {"hollowlog", kLog, kAnyMover},
    {"lighthousesteps", kSteps, kAnyMover},
    {"emberbloom", kPetals, kAnyMover},
    {"sparkfalls", kColumns, kAnyMover},
    {"comettail", kComet, kAnyMover},
    {"frostfern", kColumns, kAnyMover},
    {"iciclehall", kIcicles, kAnyMover},
    {"starryloom", kLattice, kAnyMover},
    {"moonmill", kMill, kAnyMover},
    {"owltower", kTower, kAnyMover},
    {"silvercurrent", kWaves, kAnyMover},
    {"stormwheel", kWheel, kAnyMover},
    {"thundersteps", kSteps, kAnyMover},
    {"raindrum", kRings, kAnyMover},
    {"cloudcastle", kCastle, kAnyMover},
    {"summitgears", kGears, kAnyMover},
    {"skylattice", kLattice, kAnyMover},
    {"finalorbit", kWheel, kAnyMover},
    {"crownspiral", kBigSpiral, kAnyMover},
    {"kelpforest", kColumns, kAnyMover},
    {"shellspiral", kBigSpiral, kAnyMover},
    {"reefwheel", kWheel, kAnyMover},
    {"bubblelift", kLift, kAnyMover},
    {"currentloop", kRings, kAnyMover},
    {"anchordrop", kAnchor, kAnyMover},
    {"sandstonearch", kGreatArch, kSpinnerMover},
    {"dunewaves", kWaves, kAnyMover},
    {"oasisring", kRings, kAnyMover},
    {"camelsteps", kSteps, kSliderMover},
    {"cactusbloom", kPetals, kAnyMover},
    {"sundial", kClock, kAnyMover},
    {"scarabspin", kSpinningShape, kAnyMover},
    {"copperworks", kLevers, kRockingBrickMover},
    {"pistonvalley", kPistons, kAnyMover},
    {"coggarden", kGears, kAnyMover},
    {"steamloop", kWheel, kAnyMover},
    {"rivetrow", kRows, kAnyMover},
    {"geargalaxy", kGears, kRockingBrickMover},
    {"springcoil", kSpiral, kAnyMover},
    {"leverhall", kLevers, kAnyMover},
    {"brassorbit", kWheel, kAnyMover},
    {"reedmaze", kColumns, kAnyMover},
    {"lilywheel", kWheel, kAnyMover},
    {"willowwhirl", kBigSpiral, kAnyMover},
    {"swampclock", kClock, kAnyMover},
    {"mossbridge", kBridge, kAnyMover},
    {"balloonrise", kLift, kAnyMover},
    {"kitefestival", kDiamonds, kAnyMover},
    {"skyferry", kFerry, kAnyMover},
    {"windharp", kColumns, kSpinnerMover},
    {"aurorasteps", kSteps, kAnyMover},
    {"polarspin", kSpinningShape, kAnyMover},
    {"glaciergate", kGreatArch, kAnyMover},
    {"snowglobe", kRings, kAnyMover},
    {"northernloom", kLattice, kAnyMover},
    {"planetswing", kSwing, kAnyMover},
    {"celestialclock", kClock, kAnyMover},
    {"galaxygate", kGreatArch, kAnyMover},
    {"cosmiccrown", kCrown, kAnyMover},
    {"grandol", kWheel, kAnyMover},
};

const NamedShape* NamedShapeOf(const LevelPlan& plan)
{
    for (const NamedShape& shape : kNamedShapes)
        if (plan.mName == shape.mName)
            return &shape;
    return nullptr;
}

// Levels of one shape take turns at its forms: the level's place among them.
int RankInShape(const LevelPlan& plan);

// A ring of pegs turning about the middle inside a still ring of pegs; within it a still ring
// (the first of every three wheels), a hub with four spokes (the second) or a second ring
// turning the other way round a hub (the third).
int Wheel(Placer& p, Dice& dice, const LevelPlan& plan, int time)
{
    const float cx = kMid + dice.Spot(-60, 60, 0), cy = dice.Spot(280, 310, 1);
    const float r = dice.Spot(75, 98, 2);
    const int n = int(2 * kPi * r / (kSpacing + 4));
    const bool clockwise = dice.Below(2) != 0;
    p.AddAll(Orbit(cx, cy, r, n, time, clockwise));
    RingPegs(p, cx, cy, r + 40, dice.Between(0, 1));
    const float turn = dice.Between(0, 1);
    switch (RankInShape(plan) % 3)
    {
    case 0:
        RingPegs(p, cx, cy, r - 40, turn);
        break;
    case 1:
        PegAt(p, cx, cy);
        for (int spoke = 0; spoke < 4; ++spoke)
            for (float out = kSpacing; out < r - 30; out += kSpacing)
                PegAt(p, cx + out * std::cos(turn + spoke * kPi / 2),
                      cy + out * std::sin(turn + spoke * kPi / 2));
        break;
    default:
    {
        const float inner = r - 42;
        p.AddAll(Orbit(cx, cy, inner, int(2 * kPi * inner / (kSpacing + 4)), time, !clockwise));
        PegAt(p, cx, cy);
        break;
    }
    }
    return 1;
}

// A shape turning in the middle of a ring of pegs.
int SpinningShape(Placer& p, Dice& dice, const LevelPlan& plan, int time)
{
    const float cx = kMid + dice.Spot(-60, 60, 0), cy = dice.Spot(280, 310, 1);
    const float size = dice.Spot(48, 62, 2);
    const int kind = dice.Below(3);
    const bool clockwise = dice.Below(2) != 0;
    p.AddAll(Spinner(kind, cx, cy, size, time / 2, clockwise, ShapeColour(plan, 0)));
    RingPegs(p, cx, cy, size + 34, dice.Between(0, 1));
    RingPegs(p, cx, cy, size + 34 + kSpacing + 4, dice.Between(0, 1));
    return 1;
}

// A wind vane: a bar turning on top of a pole of pegs, the points of a compass round it.
int Vane(Placer& p, Dice& dice, const LevelPlan& plan, int time)
{
    // It stands to the left, out of the way of a mill's and a turning shape's place.
    const float cx = kMid - dice.Spot(110, 140, 0), cy = dice.Spot(235, 255, 1);
    const float size = dice.Spot(52, 60, 2);
    p.AddAll(Spinner(0, cx, cy, size, time / 2, dice.Below(2) != 0, ShapeColour(plan, 0)));
    for (float y = cy + size + 32; y < kUsableBottom - 12; y += kSpacing)
        PegAt(p, cx, y);
    const float r = size + 32;
    // West, north and east; the pole stands to the south.
    const float points[3][2] = {{-1, 0}, {0, -1}, {1, 0}};
    for (const auto& point : points)
        for (int k = 0; k < 2; ++k)
            PegAt(p, cx + point[0] * (r + k * kSpacing), cy + point[1] * (r + k * kSpacing));
    PegLine(p, cx - 2 * kSpacing, cy + size + 32 + 2 * kSpacing, cx - kSpacing,
            cy + size + 32 + 2 * kSpacing);
    PegLine(p, cx + kSpacing, cy + size + 32 + 2 * kSpacing, cx + 2 * kSpacing,
            cy + size + 32 + 2 * kSpacing);
    return 1;
}

// Two cogs turning side by side, each inside a ring of pegs like a gear's teeth.
int Gears(Placer& p, Dice& dice, const LevelPlan& plan, int time)
{
    const float cy = dice.Spot(280, 320, 1);
    const bool clockwise = dice.Below(2) != 0;
    const float apart = dice.Spot(130, 160, 0);
    for (int side = -1; side <= 1; side += 2)
    {
        const float cx = kMid + side * apart;
        const float size = dice.Spot(38, 48, 2);
        p.AddAll(Spinner(2, cx, cy, size, time / 2, clockwise == (side < 0), ShapeColour(plan, 0)));
        RingPegs(p, cx, cy, size + 32, dice.Between(0, 1));
    }
    return 1;
}

// A dial of twelve pegs round a turning hand.
int Clock(Placer& p, Dice& dice, const LevelPlan& plan, int time)
{
    const float cx = kMid + dice.Spot(-50, 50, 0), cy = dice.Spot(285, 310, 1);
    const float hand = dice.Spot(60, 72, 2);
    p.AddAll(Spinner(0, cx, cy, hand, time, true, ShapeColour(plan, 0)));
    const float r = hand + 36;
    for (int hour = 0; hour < 12; ++hour)
        PegAt(p, cx + r * std::cos(hour * kPi / 6), cy + r * std::sin(hour * kPi / 6));
    RingPegs(p, cx, cy, r + kSpacing + 4, 0.13f);
    return 1;
}

// Two doors sliding to and fro in a frame of pegs.
int Doors(Placer& p, Dice& dice, const LevelPlan& plan, int time)
{
    const float cy = dice.Spot(290, 330, 1);
    const float w = dice.Spot(66, 82, 2);
    for (int side = -1; side <= 1; side += 2)
        p.AddAll(Slider(kMid + side * (w / 2 + 60), cy, w, 40, time, false, ShapeColour(plan, side)));
    PegLine(p, kMid - 2 * w - 60, cy - 60, kMid + 2 * w + 60, cy - 60);
    PegLine(p, kMid - 2 * w - 60, cy + 60, kMid + 2 * w + 60, cy + 60);
    return 1;
}

// Pistons: upright bars sliding up and down side by side, pegs between them.
int Pistons(Placer& p, Dice& dice, const LevelPlan& plan, int time)
{
    const float cy = dice.Spot(315, 345, 1);
    const float apart = dice.Spot(140, 160, 0);
    for (int k = -1; k <= 1; ++k)
    {
        const float x = kMid + k * apart;
        p.AddAll(Slider(x, cy, 60, 45, time + 40 * k, true, ShapeColour(plan, k)));
        PegColumns(p, x, 46, cy - 80, cy + 100);
    }
    return 1;
}

// A bar lifting up and down (vertical) or ferrying to and fro, between columns of pegs.
int Lift(Placer& p, Dice& dice, const LevelPlan& plan, int time, bool vertical)
{
    const float cx = kMid + dice.Spot(-30, 30, 0), cy = dice.Spot(315, 340, 1);
    if (vertical)
    {
        SmartPtr<Poly> platform = MakeBox(cx, cy, 70, 12, ShapeColour(plan, 0), 0xFFFFFF);
        Ride(platform.get(), VezeVector2(cx, cy), {1, 70, time});
        p.Add(platform.get());
        PegColumns(p, cx, 80, cy - 100, cy + 110);
    }
    else
    {
        p.AddAll(Slider(cx, cy, 70, 150, time, false, ShapeColour(plan, 0)));
        PegLine(p, kLeft + 40, cy - 50, kRight - 40, cy - 50);
        PegLine(p, kLeft + 40, cy + 50, kRight - 40, cy + 50);
    }
    return 1;
}

// Pendulums swinging from pivots over a row of pegs.
int Swing(Placer& p, Dice& dice, int time)
{
    const float pivotY = dice.Spot(180, 205, 1);
    const int count = 2;
    for (int k = 0; k < count; ++k)
    {
        const float x = kMid + (k == 0 ? -1 : 1) * dice.Spot(115, 140, 0);
        p.AddAll(Pendulum(x, pivotY, 4, 36, dice.Between(0.5f, 0.7f), time / 2 + 30 * k));
    }
    PegLine(p, kLeft + 30, pivotY + 190, kRight - 30, pivotY + 190);
    return 1;
}

// Levers rocking in a row, pegs on the fulcrums.
int Levers(Placer& p, Dice& dice, const LevelPlan& plan, int time)
{
    const float cy = dice.Spot(295, 325, 1);
    const float apart = dice.Spot(165, 185, 0);
    for (int k = -1; k <= 1; ++k)
    {
        const float x = kMid + k * apart;
        p.AddAll(Lever(x, cy, 110, time / 2 + 30 * k, 0.35f, ShapeColour(plan, k)));
        PegLine(p, x - 40, cy + 55, x + 40, cy + 55);
        PegAt(p, x, cy - 60);
    }
    return 1;
}

// A mill: four sails turning on their hub under a cap of pegs, over a tower of pegs that widens
// down to the floor.
int Mill(Placer& p, Dice& dice, const LevelPlan& plan, int time)
{
    // It stands to the right, out of the way of a vane's and a turning shape's place.
    const float cx = kMid + dice.Spot(85, 115, 0), cy = dice.Spot(250, 275, 1);
    const float sail = dice.Spot(56, 64, 2);
    p.AddAll(Spinner(2, cx, cy, sail, time / 2, dice.Below(2) != 0, ShapeColour(plan, 0)));
    // The cap: an arc over the sails, open below where the tower meets it.
    ArcPegs(p, cx, cy, sail + 34, 150, 390);
    for (float y = cy + sail + 10; y < kUsableBottom - 12; y += kSpacing)
    {
        const float half = sail + 12 + (y - cy - sail - 10) * 0.3f;
        PegAt(p, cx - half, y);
        PegAt(p, cx + half, y);
    }
    return 1;
}

// Two wheels of pegs side by side turning opposite ways, each round a peg at its hub and inside a
// still ring of pegs.
int TwinOrbits(Placer& p, Dice& dice, int time)
{
    const float cy = dice.Spot(285, 315, 1);
    const float apart = dice.Spot(135, 150, 0);
    const float r = dice.Spot(50, 58, 2);
    const bool clockwise = dice.Below(2) != 0;
    for (int side = -1; side <= 1; side += 2)
    {
        const float cx = kMid + side * apart;
        p.AddAll(Orbit(cx, cy, r, int(2 * kPi * r / (kSpacing + 4)), time, clockwise == (side < 0)));
        PegAt(p, cx, cy);
        RingPegs(p, cx, cy, r + 40, dice.Between(0, 1));
    }
    return 1;
}

// A bridge: a deck of straight bricks on an arch of pegs bowing upwards, on two piers.
void Bridge(Placer& p, Dice& dice)
{
    const float deck = dice.Spot(250, 275, 1);
    p.AddAll(BrickRow(kMid - 2 * 84 + dice.Spot(-20, 20, 0), deck, 5, 60, 0));
    const float r = dice.Spot(145, 165, 2);
    const float cy = deck + 25 + r;
    ArcPegs(p, kMid, cy, r, 215, 325);
    for (int side = -1; side <= 1; side += 2)
        for (float y = deck + 40; y < kUsableBottom - 12; y += kSpacing)
            PegAt(p, kMid + side * 215, y);
}

// Places the main shape; returns the moving parts it brought.
int MainShape(Placer& p, Dice& dice, const LevelPlan& plan, int shape, int time)
{
    switch (shape)
    {
    case kLittleArches:
        LittleArches(p, dice);
        return 0;
    case kGreatArch:
        GreatArch(p, dice);
        return 0;
    case kHills:
        Hills(p, dice);
        return 0;
    case kSteps:
        Steps(p, dice);
        return 0;
    case kSpiral:
        Spiral(p, dice, false);
        return 0;
    case kBigSpiral:
        Spiral(p, dice, true);
        return 0;
    case kRings:
        Rings(p, dice);
        return 0;
    case kWaves:
        Waves(p, dice);
        return 0;
    case kLattice:
        Lattice(p, dice);
        return 0;
    case kComb:
        Comb(p, dice);
        return 0;
    case kCrown:
        Crown(p, dice);
        return 0;
    case kColumns:
        Columns(p, dice, plan.mDifficulty >= 3);
        return 0;
    case kRows:
        Rows(p, dice);
        return 0;
    case kDiamonds:
        Diamonds(p, dice);
        return 0;
    case kPetals:
        Petals(p, dice);
        return 0;
    case kCrescents:
        Crescents(p, dice);
        return 0;
    case kFunnel:
        Funnel(p, dice);
        return 0;
    case kTower:
        Tower(p, dice);
        return 0;
    case kCastle:
        Castle(p, dice);
        return 0;
    case kLog:
        Log(p, dice);
        return 0;
    case kComet:
        Comet(p, dice);
        return 0;
    case kAnchor:
        Anchor(p, dice);
        return 0;
    case kIcicles:
        Icicles(p, dice);
        return 0;
    case kBridge:
        Bridge(p, dice);
        return 0;
    case kVane:
        return Vane(p, dice, plan, time);
    case kWheel:
        return Wheel(p, dice, plan, time);
    case kSpinningShape:
        return SpinningShape(p, dice, plan, time);
    case kGears:
        return Gears(p, dice, plan, time);
    case kClock:
        return Clock(p, dice, plan, time);
    case kDoors:
        return Doors(p, dice, plan, time);
    case kPistons:
        return Pistons(p, dice, plan, time);
    case kLift:
        return Lift(p, dice, plan, time, true);
    case kFerry:
        return Lift(p, dice, plan, time, false);
    case kSwing:
        return Swing(p, dice, time);
    case kMill:
        return Mill(p, dice, plan, time);
    case kTwinOrbits:
        return TwinOrbits(p, dice, time);
    default:
        return Levers(p, dice, plan, time);
    }
}

// The stage's other moving parts, each where it fits.
void MovingParts(Placer& p, Dice& dice, const LevelPlan& plan, int count, int time)
{
    const NamedShape* named = NamedShapeOf(plan);
    const int d = plan.mDifficulty;
    for (int i = 0; i < count; ++i)
    {
        const int kind = i == 0 && named != nullptr && named->mMover >= 0
                             ? named->mMover
                             : (plan.mIndex + i + plan.mStage) % (d >= 5 ? 5 : 4);
        const int each = time + 50 * dice.Below(4);
        // The part at (x, y), SCALE its full size.
        std::function<Group(float, float, float)> make;
        switch (kind)
        {
        case kOrbitMover:
        {
            const bool clockwise = dice.Below(2) != 0;
            const float r = dice.Between(45, 60);
            make = [=](float x, float y, float scale)
            { return Orbit(x, y, r * scale, int(2 * kPi * r * scale / 40), each, clockwise); };
            break;
        }
        case kSpinnerMover:
        {
            const int shape = dice.Below(3);
            const float size = dice.Between(28, 40);
            const bool clockwise = dice.Below(2) != 0;
            const uint32_t fill = ShapeColour(plan, i);
            make = [=](float x, float y, float scale)
            { return Spinner(shape, x, y, std::max(size * scale, 20.0f), each / 2, clockwise, fill); };
            break;
        }
        case kSliderMover:
        {
            const bool vertical = dice.Below(3) == 0;
            const int reach = int(dice.Between(40, 70));
            const float w = dice.Between(50, 70);
            const uint32_t fill = ShapeColour(plan, i);
            make = [=](float x, float y, float scale)
            { return Slider(x, y, w * scale, int(reach * scale), each, vertical, fill); };
            break;
        }
        case kPendulumMover:
        {
            const float swing = dice.Between(0.4f, 0.7f);
            make = [=](float x, float y, float scale)
            { return Pendulum(x, y - 60 * scale, scale < 1 ? 2 : 3, 36, swing, each / 2); };
            break;
        }
        default:
            make = [=](float x, float y, float scale) { return RockingBrick(x, y, each, scale); };
            break;
        }
        const auto whole = [&](float x, float y) { return make(x, y, 1); };
        const auto smaller = [&](float x, float y) { return make(x, y, 0.65f); };
        const auto smallest = [&](float x, float y) { return make(x, y, 0.45f); };
        // Where the middle has no room, anywhere on the board; then smaller; then, where the
        // name's shape is a field of pegs, in the place of a few of them.
        if (PlaceSomewhere(p, dice, 110, kFieldWidth - 110, 190, 400, whole, 200) ||
            PlaceSomewhere(p, dice, 60, kFieldWidth - 60, 140, 440, whole, 400) ||
            PlaceSomewhere(p, dice, 60, kFieldWidth - 60, 140, 440, smaller, 200) ||
            PlaceSomewhere(p, dice, 60, kFieldWidth - 60, 140, 440, smallest, 200))
            continue;
        PlaceInField(p, dice, MainLayout(plan),
                     {{60, kFieldWidth - 60, 150, 440, whole},
                      {60, kFieldWidth - 60, 150, 440, smaller},
                      {60, kFieldWidth - 60, 150, 440, smallest}});
    }
}

// The first of the forms that finds room, each where it is tried; where none does and the pegs
// of the board's own shape are a field of them, the one that takes the place of the fewest of
// them. False when none found a place.
bool PlaceFirstForm(Placer& p, Dice& dice, const LevelPlan& plan, const std::vector<Form>& forms)
{
    for (const Form& form : forms)
        if (PlaceSomewhere(p, dice, form.mX0, form.mX1, form.mY0, form.mY1, form.mMake,
                           &form == &forms.back() ? 400 : 60, 24))
            return true;
    return PlaceInField(p, dice, MainLayout(plan), forms, 10);
}

// The group of bricks the level's stage gives it: an arc of five curved bricks bowing upwards
// anywhere across the board (where it finds no room, a smaller arc bowing either way), a row of
// five straight bricks anywhere (shorter ones where they find no room), or two rings of four curved bricks
// side by side (smaller rings, anywhere on the board, where they find no room).
void Bricks(Placer& p, Dice& dice, const LevelPlan& plan)
{
    const auto arc = [](float r, float fromDeg, float toDeg)
    { return [=](float x, float y) { return BrickArc(x, y, r, fromDeg, toDeg, 5); }; };
    const auto ring = [](float r) { return [=](float x, float y) { return BrickArc(x, y, r, 0, 360, 4); }; };
    switch (BrickGroupOf(plan))
    {
    case kBrickArc:
        PlaceFirstForm(p, dice, plan,
                       {{180, kFieldWidth - 180, 300, 500, arc(170, 200, 340)},
                        {150, kFieldWidth - 150, 250, 420, arc(130, 195, 345)},
                        {150, kFieldWidth - 150, 180, 320, arc(130, 15, 165)},
                        {120, kFieldWidth - 120, 220, 440, arc(100, 190, 350)},
                        {120, kFieldWidth - 120, 160, 360, arc(100, 10, 170)},
                        {140, 250, 220, 360, arc(110, 115, 245)},
                        {kFieldWidth - 250, kFieldWidth - 140, 220, 360, arc(110, -65, 65)},
                        {90, kFieldWidth - 90, 160, 440, arc(80, 190, 350)},
                        {90, kFieldWidth - 90, 160, 440, arc(80, 10, 170)}});
        break;
    case kBrickRow:
    {
        const float tilt = dice.Between(-10, 10);
        const auto row = [=](float length)
        { return [=](float x, float y) { return BrickRow(x, y, 5, length, tilt); }; };
        const auto column = [](float x, float y) { return BrickColumn(x, y, 5, 46); };
        PlaceFirstForm(p, dice, plan,
                       {{kLeft + 30, 240, 150, 450, row(60)},
                        {kLeft + 30, 300, 150, 450, row(46)},
                        {kLeft + 30, 360, 150, 450, row(34)},
                        {50, kFieldWidth - 50, 140, 200, column}});
        break;
    }
    case kBrickRings:
        for (int side = -1; side <= 1; side += 2)
        {
            const float x0 = side < 0 ? 130 : 440, x1 = side < 0 ? 210 : 520;
            const float half0 = side < 0 ? 70 : kMid + 30, half1 = side < 0 ? kMid - 30 : kFieldWidth - 70;
            PlaceFirstForm(p, dice, plan,
                           {{x0, x1, 230, 390, ring(70)},
                            {half0, half1, 160, 420, ring(56)},
                            {half0, half1, 160, 430, ring(44)},
                            {70, kFieldWidth - 70, 160, 430, ring(44)},
                            {60, kFieldWidth - 60, 150, 440, ring(34)},
                            {60, kFieldWidth - 60, 150, 440, ring(26)}});
        }
        break;
    default:
        break;
    }
}

void Obstacles(Placer& p, Dice& dice, const LevelPlan& plan)
{
    const int count = std::min(plan.mDifficulty - 1, 4);
    for (int i = 0; i < count; ++i)
    {
        const uint32_t fill = ShapeColour(plan, i);
        if (dice.Below(2) == 0)
        {
            const float angle = dice.Between(0, 3);
            const float radius = dice.Between(14, 22);
            const int corners = 3 + dice.Below(4);
            PlaceSomewhere(p, dice, kLeft + 40, kRight - 40, 170, 440,
                           [=](float x, float y) -> Group
                           { return {MakeRegularPoly(x, y, corners, radius, angle, fill, 0xFFFFFF).get()}; });
        }
        else
        {
            const float w = dice.Between(30, 60);
            PlaceSomewhere(p, dice, kLeft + 40, kRight - 40, 170, 440,
                           [=](float x, float y) -> Group
                           { return {MakeBox(x, y, w, 12, fill, 0xFFFFFF).get()}; });
        }
    }
}

// The name the throw of the dice is made from: a level's variant is another throw of the same
// recipe (the one the computer opponent wins).
std::string KeyOf(const LevelPlan& plan)
{
    return plan.mVariant == 0 ? plan.mName : plan.mName + "/" + std::to_string(plan.mVariant);
}

// The zids a level holds: the first stages, which teach, a little fewer, the later ones more.
int ZidTarget(const LevelPlan& plan)
{
    const int d = plan.mDifficulty;
    return d < 2 ? 52 + 3 * d : std::min(62 + 3 * (d - 2), 92);
}

} // namespace

namespace
{

// The level's place in the plans.
int PlanIndex(const LevelPlan& plan)
{
    const std::vector<LevelPlan>& plans = AllLevelPlans();
    for (size_t i = 0; i < plans.size(); ++i)
        if (plans[i].mName == plan.mName)
            return static_cast<int>(i);
    return 0;
}

// The level's place among the levels of its main shape.
int RankInShape(const LevelPlan& plan)
{
    int rank = 0;
    for (const LevelPlan& other : AllLevelPlans())
    {
        if (other.mName == plan.mName)
            return rank;
        rank += MainLayout(other) == MainLayout(plan) ? 1 : 0;
    }
    return rank;
}

} // namespace

int MainLayout(const LevelPlan& plan)
{
    const NamedShape* named = NamedShapeOf(plan);
    if (named != nullptr)
        return named->mShape;
    // A level whose name promises nothing takes a shape its name picks among the free ones, the
    // next one free where a level of its stage shows that one already.
    const auto picked = [](const LevelPlan& level)
    { return static_cast<int>(SeedOf(level.mName + "#") % std::size(kFreeShapes)); };
    if (plan.mStage < 0)
        return kFreeShapes[picked(plan)];
    std::vector<int> shown;
    for (const LevelPlan& other : AllLevelPlans())
        if (other.mStage == plan.mStage && NamedShapeOf(other) != nullptr)
            shown.push_back(NamedShapeOf(other)->mShape);
    for (const LevelPlan& other : AllLevelPlans())
    {
        if (other.mStage != plan.mStage || NamedShapeOf(other) != nullptr)
            continue;
        int free = picked(other);
        for (size_t k = 0; k < std::size(kFreeShapes); ++k)
        {
            free = static_cast<int>((picked(other) + k) % std::size(kFreeShapes));
            if (std::find(shown.begin(), shown.end(), kFreeShapes[free]) == shown.end())
                break;
        }
        if (other.mName == plan.mName)
            return kFreeShapes[free];
        shown.push_back(kFreeShapes[free]);
    }
    return kFreeShapes[picked(plan)];
}

int MovingPartsOf(const LevelPlan& plan)
{
    const int d = plan.mDifficulty;
    return d >= 3 ? std::min(1 + (d - 3) / 3, 3) : 0;
}

BrickGroup BrickGroupOf(const LevelPlan& plan)
{
    if (plan.mDifficulty < 5 || MainLayout(plan) == kBridge)
        return kNoBricks;
    const BrickGroup groups[] = {kBrickArc, kBrickRow, kBrickRings};
    return groups[(plan.mIndex + plan.mStage) % 3];
}

namespace
{

// The places of the round pegs as the level starts.
std::vector<VezeVector2> RoundPegPlaces(const ObjectVec& objects)
{
    std::vector<VezeVector2> places;
    for (const SmartPtr<PhysObj>& obj : objects)
        if (IsRoundPeg(*obj.get()))
            places.push_back(StartOf(*obj.get()));
    return places;
}

// The main shape from the first of a few throws of its dice that is drawn whole and takes at
// most a sixth of any earlier level's places, else from the throw that leaves out the fewest of
// its pegs for the places they would share, and of those the one that shares the fewest: the
// level's own throw first, then throws spread as other levels of the shape are, a still shape
// moved a little.
int PlaceMainShape(Placer& p, Dice& dice, const LevelPlan& plan, int shape, int time, int roundPegs)
{
    constexpr int kThrows = 12;
    Dice moves(SeedOf(KeyOf(plan) + "@"));
    Placer best = p;
    Dice bestDice = dice;
    int bestMoving = 0;
    float bestShared = 2;
    int bestRefused = 1 << 30;
    for (int t = 0; t < kThrows && (bestRefused > 0 || bestShared > 1.0f / 6); ++t)
    {
        Placer trial = p;
        Dice trialDice = dice;
        if (t > 0)
        {
            trialDice.SpreadAs(RankInShape(plan) + 29 * t);
            if (shape < kStillShapes && shape != kBridge)
            {
                const float sx = moves.Between(-40, 40);
                const float sy = moves.Between(-24, 24);
                trial.mShift = VezeVector2(sx, sy);
            }
        }
        // Where no throw keeps under the quarter, the shape leaves out the pegs that would pass it.
        trial.GuardPlaces(roundPegs, 0);
        const int moving = MainShape(trial, trialDice, plan, shape, time);
        trial.GuardPlaces(0);
        trial.mShift = VezeVector2();
        const float shared = trial.MostShared(roundPegs);
        const int refused = trial.mRefusedForSharing - p.mRefusedForSharing;
        if (refused < bestRefused || (refused == bestRefused && shared < bestShared))
        {
            best = trial;
            bestDice = trialDice;
            bestMoving = moving;
            bestShared = shared;
            bestRefused = refused;
        }
    }
    p = best;
    dice = bestDice;
    return bestMoving;
}

// A level made, and whether it shares at most a quarter of its round pegs' places with each
// level before it.
struct Designed
{
    ObjectVec mObjects;
    int mRoundPegs = 0;
    bool mOwn = true;
};

// Makes the level, the plans' INDEXth, with each of its round pegs kept off the places of the
// levels before it in the plans where they would share more than a quarter of their places, for
// a level of as many round pegs as its zids leave (at most ROUNDPEGS, where that is not 0).
Designed Design(const LevelPlan& plan, const EarlierPlaces& earlier, int index, int roundPegs)
{
    Dice dice(SeedOf(KeyOf(plan)));
    dice.SpreadAs(RankInShape(plan));
    Placer p;
    p.CountSharedPlaces(&earlier, index, plan.mStage);
    const int d = plan.mDifficulty;
    const int shape = MainLayout(plan);
    // A spiral keeps the room between its arms: its board fills up to fewer zids, which leaves
    // fewer to put wherever they fit.
    const int target =
        shape == kSpiral || shape == kBigSpiral ? std::min(ZidTarget(plan), 66) : ZidTarget(plan);
    const int time = 700 - 30 * std::min(d, 12);
    const auto roundPegsToCome = [&](int bricksToCome)
    {
        const int left = target - bricksToCome - (p.mZids - p.RoundPegs());
        return roundPegs > 0 ? std::min(left, roundPegs) : left;
    };
    // The name's shape first, whole; then what the stage puts in the ball's way, each where it
    // fits (its bricks before its moving parts, which find room in smaller forms where a group of
    // bricks would not); then loose lattices fill what is left up to the level's zids.
    // A level whose name promises nothing takes the stage's parts first and its shape round them.
    p.mZidCap = target + 12;
    const bool named = NamedShapeOf(plan) != nullptr;
    const int moving = named ? PlaceMainShape(p, dice, plan, shape, time, roundPegsToCome(8)) : 0;
    if (named)
    {
        p.KeepClearOfShape(kSpacing + 20);
        p.ClearShapesRoom();
    }
    const bool bricks = BrickGroupOf(plan) != kNoBricks;
    p.GuardPlaces(roundPegsToCome(bricks ? 8 : 0));
    if (bricks)
        Bricks(p, dice, plan);
    MovingParts(p, dice, plan, std::max(0, MovingPartsOf(plan) - moving), time);
    p.GuardPlaces(roundPegsToCome(0));
    if (d >= 2)
        Obstacles(p, dice, plan);
    if (!named)
    {
        PlaceMainShape(p, dice, plan, shape, time, roundPegsToCome(0));
        p.KeepClearOfShape(kSpacing + 8);
        p.ClearShapesRoom();
        p.GuardPlaces(roundPegsToCome(0));
    }
    p.mZidCap = target;
    // What fills the board keeps out of the shape's outline; where that leaves too few places
    // for the level's zids, only the halo round the shape's pegs.
    const Placer unfilled = p;
    const Dice undrawn = dice;
    p.KeepOutOfShape(0.4f);
    const auto fill = [&]
    {
        // The loose lattices lie at the level's own slant and steps, spread over the levels as
        // the shapes are, so that no two levels' lattices fall on the same places.
        Dice spread(0);
        spread.SpreadAs(PlanIndex(plan));
        for (int pass = 0; pass < 3 && p.mZids < target; ++pass)
        {
            const float dx = spread.Spot(40, 54, 0) - 3 * pass, dy = spread.Spot(36, 46, 2) - 2 * pass;
            const float ox = dice.Between(0, dx);
            const float oy = dice.Between(0, dy);
            TurnedLatticePegs(p, spread.Spot(-0.35f, 0.35f, 1) + 0.2f * pass, dx, dy, ox, oy);
        }
        // The last few anywhere they fit; on a spiral's board farther from its arms than a
        // lattice's pegs stand from one another, so that its arms stand apart.
        p.mHalo = shape == kSpiral || shape == kBigSpiral ? kSpacing + 18 : 0;
        for (int i = 0; i < 2000 && p.mZids < target; ++i)
        {
            const float x = dice.Between(kLeft, kRight);
            const float y = dice.Between(130, kUsableBottom - 10);
            PegAt(p, x, y);
        }
    };
    fill();
    if (!p.mHull.empty() && p.mZids < std::min(target, 66))
    {
        p = unfilled;
        dice = undrawn;
        fill();
    }
    if (d >= 6)
    {
        Sparkles(p, 70, 100, plan.mAccent);
        Sparkles(p, kFieldWidth - 70, 100, plan.mAccent);
    }
    Designed level;
    level.mObjects = p.mObjects;
    level.mRoundPegs = p.RoundPegs();
    level.mOwn = p.MostShared(level.mRoundPegs) <= 0.25f;
    return level;
}

// Makes the level as Design does, again for fewer round pegs where it filled fewer places than
// it counted on and so shares too many.
ObjectVec DesignOwn(const LevelPlan& plan, const EarlierPlaces& earlier, int index)
{
    Designed level = Design(plan, earlier, index, 0);
    for (int again = 1; again <= 4 && !level.mOwn; ++again)
        level = Design(plan, earlier, index, level.mRoundPegs - again);
    return level.mObjects;
}

} // namespace

int MainShapes()
{
    return kShapes;
}

const char* MainShapeName(int shape)
{
    static const char* const names[kShapes] = {
        "little arches", "great arch", "hills",  "steps", "spiral",         "big spiral", "rings",
        "waves",         "lattice",    "comb",   "crown", "columns",        "rows",       "diamonds",
        "petals",        "crescents",  "funnel", "tower", "castle",         "log",        "comet",
        "anchor",        "icicles",    "bridge", "wheel", "spinning shape", "gears",      "clock",
        "doors",         "pistons",    "lift",   "ferry", "swing",          "levers",     "mill",
        "twin orbits",   "vane"};
    return shape >= 0 && shape < kShapes ? names[shape] : "";
}

ObjectVec DrawMainShape(int shape, uint32_t seed)
{
    static const LevelPlan plan;
    Dice dice(seed);
    Placer p;
    MainShape(p, dice, plan, shape, 600);
    return p.mObjects;
}

ObjectVec DesignLevel(const LevelPlan& plan)
{
    // The round pegs' places of the plans' levels made so far, in the plans' order, and every
    // level made so far by its throw of the dice (the catalogues and the thumbnails ask again).
    static EarlierPlaces made;
    static std::map<std::string, ObjectVec> levels;
    const std::vector<LevelPlan>& plans = AllLevelPlans();
    const int index = PlanIndex(plan);
    while (made.Levels() < index)
    {
        const int next = made.Levels();
        const LevelPlan& earlier = plans[static_cast<size_t>(next)];
        const ObjectVec& objects = levels[KeyOf(earlier)] = DesignOwn(earlier, made, next);
        made.AddLevel(RoundPegPlaces(objects), earlier.mStage, Placer::StillBricksOf(objects));
    }
    const auto known = levels.find(KeyOf(plan));
    if (known != levels.end())
        return known->second;
    return levels[KeyOf(plan)] = DesignOwn(plan, made, index);
}

} // namespace Veze::Levels
