// The generated levels as the board loads them: full boards of which the goal pegs are at most
// half, each showing what its name says, the right way up (the board's y grows downwards, so an
// arch's middle has the smallest y), each holding the bricks and the moving parts the designer
// gives it, and every polygon one the board's fill covers within its outline.
#include "tests/tools/levels/LevelFixture.h"

#include "game/board/Brick.h"
#include "game/board/Line.h"
#include "game/board/Mover.h"
#include "game/board/Poly.h"
#include "tools/levels/LevelDesigner.h"
#include "tools/levels/LevelObjects.h"
#include "tools/levels/LevelPlan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

namespace Veze::Test
{
namespace
{

using Levels::AllLevelPlans;
using Levels::kPegRadius;
using Levels::LevelPlan;

constexpr double kPi = 3.14159265358979323846;

// What a loaded level holds, the base level's objects left out.
struct Loaded
{
    std::vector<VezeVector2> mRound; // every round peg where it starts
    std::vector<VezeVector2> mStill; // the round pegs that stand still
    int mZids = 0;
    std::map<int, std::vector<VezeVector2>> mMovers; // the centres of the shapes on each kind of path
    int mOrbitingPegs = 0;
    int mSwingingPegs = 0;
    std::vector<VezeVector2> mLevelBricks;                 // straight bricks lying level
    std::vector<VezeVector2> mStraightBricks;              // the still straight bricks' middles
    std::vector<std::array<VezeVector2, 4>> mCurvedBricks; // the still curved bricks' corners
    std::vector<VezeVector2> mPartCentres;                 // the centres of the paths, each once
    std::vector<std::vector<VezeVector2>> mPolygons;       // the polygons' corners as they are filled
};

float Distance(const VezeVector2& a, const VezeVector2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A circle through pegs: its centre, radius and the pegs that lie on it.
struct Circle
{
    VezeVector2 mCentre;
    float mRadius = 0;
    std::vector<VezeVector2> mOn;
};

// The circles through at least LEAST of the pegs, found from runs of three neighbouring pegs.
std::vector<Circle> CirclesThrough(const std::vector<VezeVector2>& pegs, size_t least)
{
    std::vector<Circle> circles;
    const size_t n = pegs.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            for (size_t k = j + 1; k < n; ++k)
            {
                const VezeVector2 &a = pegs[i], &b = pegs[j], &c = pegs[k];
                if (j == i || k == i || Distance(a, b) > 60 || Distance(a, c) > 60)
                    continue;
                const float d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
                if (std::abs(d) < 1e-3f)
                    continue;
                const float a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y,
                            c2 = c.x * c.x + c.y * c.y;
                Circle circle;
                circle.mCentre = VezeVector2((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                                             (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d);
                circle.mRadius = Distance(circle.mCentre, a);
                if (circle.mRadius < 30 || circle.mRadius > 260)
                    continue;
                const bool known = std::any_of(circles.begin(), circles.end(),
                                               [&](const Circle& o) {
                                                   return Distance(o.mCentre, circle.mCentre) < 3 &&
                                                          std::abs(o.mRadius - circle.mRadius) < 3;
                                               });
                if (known)
                    continue;
                for (const VezeVector2& p : pegs)
                    if (std::abs(Distance(p, circle.mCentre) - circle.mRadius) < 1.5f)
                        circle.mOn.push_back(p);
                if (circle.mOn.size() >= least)
                    circles.push_back(circle);
            }
    return circles;
}

// The angles (radians, in [0, 2 pi)) of the pegs on a circle, sorted.
std::vector<double> AnglesOn(const Circle& circle)
{
    std::vector<double> angles;
    for (const VezeVector2& p : circle.mOn)
    {
        double a = std::atan2(p.y - circle.mCentre.y, p.x - circle.mCentre.x);
        angles.push_back(a < 0 ? a + 2 * kPi : a);
    }
    std::sort(angles.begin(), angles.end());
    return angles;
}

// An arch: six pegs or more on a circle, all on its upper half, over at least 100 degrees, its
// middle higher than its ends.
std::vector<Circle> Arches(const Loaded& board)
{
    std::vector<Circle> arches;
    for (const Circle& circle : CirclesThrough(board.mStill, 6))
    {
        const bool upper = std::all_of(circle.mOn.begin(), circle.mOn.end(),
                                       [&](const VezeVector2& p) { return p.y < circle.mCentre.y + 2; });
        const std::vector<double> angles = AnglesOn(circle);
        const double sweep = angles.back() - angles.front();
        float top = 1e9f, ends = 0;
        for (const VezeVector2& p : circle.mOn)
            top = std::min(top, p.y);
        const auto [left, right] = std::minmax_element(circle.mOn.begin(), circle.mOn.end(),
                                                       [](auto& a, auto& b) { return a.x < b.x; });
        ends = std::min(left->y, right->y);
        if (upper && sweep >= 100 * kPi / 180 && top < ends - 25)
            arches.push_back(circle);
    }
    return arches;
}

// A ring: eight pegs or more all round a circle, no gap wider than 100 degrees.
bool HasRing(const Loaded& board)
{
    for (const Circle& circle : CirclesThrough(board.mStill, 8))
    {
        const std::vector<double> angles = AnglesOn(circle);
        double widest = angles.front() + 2 * kPi - angles.back();
        for (size_t i = 1; i < angles.size(); ++i)
            widest = std::max(widest, angles[i] - angles[i - 1]);
        if (widest <= 100 * kPi / 180)
            return true;
    }
    return false;
}

// A spiral: about some centre, a chain of fourteen pegs or more whose distance from it grows as
// they go round it, one way, over more than a turn and a third.
bool HasSpiral(const Loaded& board)
{
    for (float cx = 150; cx <= 500; cx += 4)
        for (float cy = 180; cy <= 420; cy += 4)
        {
            struct Polar
            {
                double mR, mA;
            };
            std::vector<Polar> polar;
            for (const VezeVector2& p : board.mStill)
                polar.push_back({std::hypot(p.x - cx, p.y - cy), std::atan2(p.y - cy, p.x - cx)});
            std::sort(polar.begin(), polar.end(), [](const Polar& a, const Polar& b) { return a.mR < b.mR; });
            for (int way = -1; way <= 1; way += 2)
                for (size_t start = 0; start < polar.size() && polar[start].mR < 60; ++start)
                {
                    size_t at = start, count = 1;
                    double turned = 0;
                    for (bool found = true; found;)
                    {
                        found = false;
                        for (size_t next = at + 1; next < polar.size() && polar[next].mR < polar[at].mR + 18;
                             ++next)
                        {
                            double step = way * (polar[next].mA - polar[at].mA);
                            step = std::fmod(step + 4 * kPi, 2 * kPi);
                            if (step < 8 * kPi / 180 || step > 85 * kPi / 180)
                                continue;
                            turned += step;
                            at = next;
                            ++count;
                            found = true;
                            break;
                        }
                    }
                    if (count >= 14 && turned > 1.33 * 2 * kPi && polar[at].mR - polar[start].mR > 80)
                        return true;
                }
        }
    return false;
}

// Level rows: runs of pegs at one height, each the next's neighbour.
struct Run
{
    float mY, mX0, mX1;
    int mPegs;
};
std::vector<Run> Runs(const Loaded& board, float widest, int least)
{
    std::vector<VezeVector2> pegs = board.mStill;
    std::sort(pegs.begin(), pegs.end(), [](auto& a, auto& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::vector<Run> runs;
    for (size_t i = 0; i < pegs.size();)
    {
        size_t j = i + 1;
        while (j < pegs.size() && std::abs(pegs[j].y - pegs[i].y) < 0.5f &&
               pegs[j].x - pegs[j - 1].x <= widest)
            ++j;
        if (static_cast<int>(j - i) >= least)
            runs.push_back({pegs[i].y, pegs[i].x, pegs[j - 1].x, static_cast<int>(j - i)});
        i = j;
    }
    return runs;
}

// Steps: three treads of three pegs or more, each lower than the one before and moved along to
// the same side.
bool HasSteps(const Loaded& board)
{
    const std::vector<Run> treads = Runs(board, 42, 3);
    for (const Run& a : treads)
        for (const Run& b : treads)
            for (const Run& c : treads)
            {
                const float ab = (b.mX0 + b.mX1 - a.mX0 - a.mX1) / 2,
                            bc = (c.mX0 + c.mX1 - b.mX0 - b.mX1) / 2;
                if (b.mY - a.mY >= 25 && b.mY - a.mY <= 70 && c.mY - b.mY >= 25 && c.mY - b.mY <= 70 &&
                    std::abs(ab) >= 60 && std::abs(ab) <= 130 && std::abs(bc) >= 60 && std::abs(bc) <= 130 &&
                    (ab > 0) == (bc > 0))
                    return true;
            }
    return false;
}

// The chain of pegs from left to right that starts at FIRST: each the nearest peg a little to
// the right of the last.
std::vector<VezeVector2> ChainRight(const Loaded& board, VezeVector2 first, float steepest)
{
    std::vector<VezeVector2> chain{first};
    for (;;)
    {
        const VezeVector2& last = chain.back();
        const VezeVector2* next = nullptr;
        for (const VezeVector2& p : board.mStill)
            if (p.x - last.x >= 10 && p.x - last.x <= 45 && std::abs(p.y - last.y) <= steepest &&
                (next == nullptr || Distance(p, last) < Distance(*next, last)))
                next = &p;
        if (next == nullptr)
            return chain;
        chain.push_back(*next);
    }
}

// The highest points of a chain that stand at least RISE above the chain on both sides, within
// 90 units.
int Peaks(const std::vector<VezeVector2>& chain, float rise)
{
    int peaks = 0;
    for (size_t i = 0; i < chain.size(); ++i)
    {
        float leftLow = chain[i].y, rightLow = chain[i].y;
        bool highest = true;
        for (size_t j = 0; j < chain.size(); ++j)
        {
            if (std::abs(chain[j].x - chain[i].x) > 90)
                continue;
            highest = highest && chain[j].y >= chain[i].y;
            (j < i ? leftLow : rightLow) = std::max(j < i ? leftLow : rightLow, chain[j].y);
        }
        peaks += highest && leftLow - chain[i].y >= rise && rightLow - chain[i].y >= rise;
    }
    return peaks;
}

// Waves: a chain of ten pegs or more across the board rising and falling twice or more.
bool HasWaves(const Loaded& board)
{
    for (const VezeVector2& first : board.mStill)
    {
        const std::vector<VezeVector2> chain = ChainRight(board, first, 30);
        if (chain.size() >= 10 && Peaks(chain, 6) >= 2)
            return true;
    }
    return false;
}

// A crown: three points or more, each a peg with a jewel over it and its two sides running down
// from it to the left and to the right.
bool HasCrown(const Loaded& board)
{
    const auto any = [&](const std::function<bool(const VezeVector2&)>& where)
    { return std::any_of(board.mStill.begin(), board.mStill.end(), where); };
    int points = 0;
    for (const VezeVector2& p : board.mStill)
    {
        const auto below = [&](float side)
        {
            return any(
                [&](const VezeVector2& q) {
                    return side * (q.x - p.x) >= 10 && side * (q.x - p.x) <= 45 && q.y - p.y >= 25 &&
                           q.y - p.y <= 70;
                });
        };
        const bool jewel = any([&](const VezeVector2& q)
                               { return std::abs(q.x - p.x) < 2 && p.y - q.y >= 30 && p.y - q.y <= 45; });
        points += jewel && below(-1) && below(1);
    }
    return points >= 3;
}

// The pegs P for which P + U, P + V and P + U + V are pegs too, for the two steps U and V that
// give the most: a lattice's cells.
int LatticeCells(const Loaded& board)
{
    const std::vector<VezeVector2>& pegs = board.mStill;
    const auto has = [&](const VezeVector2& q)
    {
        return std::any_of(pegs.begin(), pegs.end(),
                           [&](const VezeVector2& p) { return Distance(p, q) < 1.5f; });
    };
    std::vector<VezeVector2> steps;
    for (const VezeVector2& a : pegs)
        for (const VezeVector2& b : pegs)
        {
            const VezeVector2 step = b - a;
            const float length = Distance(a, b);
            if (length >= 30 && length <= 80 && (step.y > 0.5f || (std::abs(step.y) <= 0.5f && step.x > 0)) &&
                std::none_of(steps.begin(), steps.end(), [&](auto& s) { return Distance(s, step) < 1.5f; }))
                steps.push_back(step);
        }
    std::vector<std::pair<int, VezeVector2>> counted;
    for (const VezeVector2& step : steps)
    {
        int count = 0;
        for (const VezeVector2& p : pegs)
            count += has(p + step);
        counted.push_back({count, step});
    }
    std::sort(counted.begin(), counted.end(), [](auto& a, auto& b) { return a.first > b.first; });
    counted.resize(std::min<size_t>(counted.size(), 6));
    int best = 0;
    for (const auto& [n, u] : counted)
        for (const auto& [m, v] : counted)
        {
            if (std::abs(u.x * v.y - u.y * v.x) < 200)
                continue;
            int cells = 0;
            for (const VezeVector2& p : pegs)
                cells += has(p + u) && has(p + v) && has(p + u + v);
            best = std::max(best, cells);
        }
    return best;
}

// A honeycomb: pegs with three neighbours at one distance, a third of a turn apart.
int CombCorners(const Loaded& board)
{
    int corners = 0;
    for (const VezeVector2& p : board.mStill)
    {
        std::vector<VezeVector2> near;
        float nearest = 1e9f;
        for (const VezeVector2& q : board.mStill)
            if (&q != &p)
                nearest = std::min(nearest, Distance(p, q));
        for (const VezeVector2& q : board.mStill)
            if (&q != &p && Distance(p, q) < nearest + 1.5f)
                near.push_back(q - p);
        if (near.size() != 3)
            continue;
        bool third = true;
        for (size_t i = 0; i < 3; ++i)
        {
            const VezeVector2 &a = near[i], &b = near[(i + 1) % 3];
            const double cos = (a.x * b.x + a.y * b.y) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y));
            third = third && std::abs(cos + 0.5) < 0.05;
        }
        corners += third;
    }
    return corners;
}

// Still pegs on a circle about CENTRE: the most at one distance from it.
size_t PegsRound(const Loaded& board, const VezeVector2& centre)
{
    size_t most = 0;
    for (const VezeVector2& p : board.mStill)
    {
        const float r = Distance(p, centre);
        if (r > 160)
            continue;
        size_t on = 0;
        for (const VezeVector2& q : board.mStill)
            on += std::abs(Distance(q, centre) - r) < 1.5f;
        most = std::max(most, on);
    }
    return most;
}

// The kinds of path (Mover::mType, without its turn) the shapes ride.
constexpr int kUpAndDown = 1, kToAndFro = 2, kRound = 3, kTurning = 8, kRocking = 9, kSwinging = 14;

size_t Shapes(const Loaded& board, int kind)
{
    const auto found = board.mMovers.find(kind);
    return found == board.mMovers.end() ? 0 : found->second.size();
}

// What the objects hold, the base level's left out (its polygons counted).
template <class Objects> Loaded Holds(const Objects& objects)
{
    Loaded board;
    for (const SmartPtr<PhysObj>& obj : objects)
    {
        if (obj->GetClass() == CLASS_POLY)
        {
            Poly& poly = *static_cast<Poly*>(obj.get());
            poly.EnsureLines();
            std::vector<VezeVector2> corners;
            for (const SmartPtr<Line>& line : poly.mLines)
                corners.emplace_back(line->mX1, line->mY1);
            board.mPolygons.push_back(corners);
        }
        if (obj->mBaseObj)
            continue;
        board.mZids += obj->mZidInfo != nullptr ? 1 : 0;
        const Mover* mover = obj->mMover.get();
        const int kind = mover != nullptr ? std::abs(mover->mType) : 0;
        const VezeVector2 at(obj->GetXPos(), obj->GetYPos());
        if (mover != nullptr &&
            std::none_of(board.mPartCentres.begin(), board.mPartCentres.end(),
                         [&](const VezeVector2& c) { return Distance(c, mover->mCenter) < 1; }))
            board.mPartCentres.push_back(mover->mCenter);
        if (obj->mKind == KIND_ZID && obj->mZidInfo != nullptr)
        {
            board.mRound.push_back(at);
            if (mover == nullptr)
                board.mStill.push_back(at);
            board.mOrbitingPegs += kind == kRound;
            board.mSwingingPegs += kind == kSwinging;
        }
        else if (mover != nullptr && kind != 0)
            board.mMovers[kind].push_back(mover->mCenter);
        if (obj->GetClass() == CLASS_BRICK && mover == nullptr)
        {
            Brick& brick = *static_cast<Brick*>(obj.get());
            if (brick.mBrickType == BRICK_STRAIGHT)
            {
                board.mStraightBricks.push_back(at);
                if (std::abs(std::fmod(brick.mAngle + 360, 180) - 90) < 12)
                    board.mLevelBricks.push_back(at);
            }
            else
            {
                std::array<VezeVector2, 4> corners;
                if (brick.GetCorners(corners.data()))
                    board.mCurvedBricks.push_back(corners);
            }
        }
    }
    return board;
}

class LevelShapeTest : public PicturelessLevelFixture
{
protected:
    Loaded Load(const std::string& name)
    {
        EXPECT_TRUE(mBoard->LoadLevel(LevelFile(name))) << name;
        return Holds(mBoard->mObjects);
    }
};

TEST_F(LevelShapeTest, EveryBoardIsFullWithTheGoalPegsAtMostHalf)
{
    for (const LevelPlan& plan : AllLevelPlans())
    {
        SCOPED_TRACE(plan.mName);
        const bool teaching = plan.mStage == 0 || plan.mStage == 1;
        const Loaded board = Load(plan.mName);
        EXPECT_GE(board.mZids, teaching ? 50 : 60);
        EXPECT_LE(2 * Logic().mGoalPegs.size(), static_cast<size_t>(board.mZids));
    }
}

// Each level is its own: no two share more than a quarter of their round pegs' places (a place is
// shared where pegs of the two boards stand within a peg's radius of each other), counted over
// the smaller of the two boards.
TEST_F(LevelShapeTest, NoTwoLevelsShareMoreThanAQuarterOfTheirPegPlaces)
{
    std::vector<std::pair<std::string, std::vector<VezeVector2>>> boards;
    for (const LevelPlan& plan : AllLevelPlans())
        boards.emplace_back(plan.mDisplayName, Load(plan.mName).mRound);
    for (size_t i = 0; i < boards.size(); ++i)
        for (size_t j = i + 1; j < boards.size(); ++j)
        {
            const std::vector<VezeVector2>& a = boards[i].second;
            const std::vector<VezeVector2>& b = boards[j].second;
            const std::vector<VezeVector2>& fewer = a.size() <= b.size() ? a : b;
            const std::vector<VezeVector2>& more = a.size() <= b.size() ? b : a;
            size_t shared = 0;
            for (const VezeVector2& p : fewer)
                shared += std::any_of(more.begin(), more.end(),
                                      [&](const VezeVector2& q) { return Distance(p, q) < kPegRadius; });
            EXPECT_LE(4 * shared, fewer.size()) << boards[i].first << " and " << boards[j].first << " share "
                                                << shared << " of " << fewer.size() << " places";
        }
}

// Whether the display name holds WORD at a word's start.
bool NameHolds(const std::string& name, const std::string& word)
{
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
        if (at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1])))
            return true;
    return false;
}

TEST_F(LevelShapeTest, EveryLevelShowsWhatItsNameSays)
{
    using Shows = std::function<bool(const Loaded&)>;
    const Shows arch = [](const Loaded& b) { return !Arches(b).empty(); };
    const Shows ring = [](const Loaded& b) { return HasRing(b); };
    const Shows spiral = [](const Loaded& b) { return HasSpiral(b); };
    const Shows orbit = [](const Loaded& b) { return b.mOrbitingPegs >= 6; };
    const Shows turning = [](const Loaded& b) { return Shapes(b, kTurning) > 0 || b.mOrbitingPegs > 0; };
    const Shows lattice = [](const Loaded& b) { return LatticeCells(b) >= 16; };
    const Shows clock = [](const Loaded& b)
    {
        const auto found = b.mMovers.find(kTurning);
        return found != b.mMovers.end() &&
               std::any_of(found->second.begin(), found->second.end(),
                           [&](const VezeVector2& c) { return PegsRound(b, c) >= 12; });
    };
    const Shows swing = [](const Loaded& b) { return b.mSwingingPegs >= 3; };
    const struct
    {
        const char* mWord;
        Shows mShows;
    } words[] = {
        {"arch", arch},
        {"gate", arch},
        {"hills",
         [](const Loaded& b)
         {
             const std::vector<Circle> arches = Arches(b);
             for (const Circle& x : arches)
                 for (const Circle& y : arches)
                     if (y.mCentre.x - x.mCentre.x > 200)
                         return true;
             return false;
         }},
        {"steps", [](const Loaded& b) { return HasSteps(b); }},
        {"spiral", spiral},
        {"coil", spiral},
        {"whirl", spiral},
        {"ring", ring},
        {"circle", ring},
        {"globe", ring},
        {"drum", ring},
        {"loop", [&](const Loaded& b) { return ring(b) || orbit(b); }},
        {"orbit", orbit},
        {"carousel", orbit},
        {"wheel", orbit},
        {"rolling", orbit},
        {"mill", turning},
        {"spin", turning},
        {"turning", turning},
        {"vane", turning},
        {"clock", clock},
        {"dial", clock},
        {"gear",
         [](const Loaded& b)
         {
             const auto found = b.mMovers.find(kTurning);
             return found != b.mMovers.end() &&
                    std::count_if(found->second.begin(), found->second.end(),
                                  [&](const VezeVector2& c) { return PegsRound(b, c) >= 6; }) >= 2;
         }},
        {"cog", [](const Loaded& b) { return Shapes(b, kTurning) >= 2; }},
        {"lattice", lattice},
        {"loom", lattice},
        {"comb", [](const Loaded& b) { return CombCorners(b) >= 12; }},
        {"waves", [](const Loaded& b) { return HasWaves(b); }},
        {"crown", [](const Loaded& b) { return HasCrown(b); }},
        {"row", [](const Loaded& b) { return Runs(b, 56, 8).size() >= 3; }},
        {"bridge", [](const Loaded& b) { return b.mLevelBricks.size() >= 3; }},
        {"doors", [](const Loaded& b) { return Shapes(b, kToAndFro) >= 2; }},
        {"piston", [](const Loaded& b) { return Shapes(b, kUpAndDown) >= 3; }},
        {"lift", [](const Loaded& b) { return Shapes(b, kUpAndDown) >= 1; }},
        {"rise", [](const Loaded& b) { return Shapes(b, kUpAndDown) >= 1; }},
        {"ferry", [](const Loaded& b) { return Shapes(b, kToAndFro) >= 1; }},
        {"swing", swing},
        {"pendulum", swing},
        {"lever", [](const Loaded& b) { return Shapes(b, kRocking) >= 2; }},
    };
    for (const auto& row : words)
    {
        SCOPED_TRACE(row.mWord);
        std::vector<const LevelPlan*> named;
        for (const LevelPlan& plan : AllLevelPlans())
            if (NameHolds(plan.mDisplayName, row.mWord))
                named.push_back(&plan);
        ASSERT_FALSE(named.empty()) << "no level's name holds the word";
        for (const LevelPlan* plan : named)
            EXPECT_TRUE(row.mShows(Load(plan->mName))) << plan->mDisplayName << " (" << plan->mName << ")";
    }
}

// The detectors on small boards: an arch drawn the right way up is one, a bowl is not; a ring
// and a spiral are seen where they are drawn.
TEST_F(LevelShapeTest, TheShapesAreSeenOnlyWhereTheyAreDrawn)
{
    const auto arc = [](float cx, float cy, float r, float fromDeg, float toDeg)
    {
        Loaded b;
        for (float a = fromDeg; a <= toDeg + 0.1f; a += 15)
            b.mStill.push_back(VezeVector2(cx + r * float(std::cos(a * kPi / 180)),
                                           cy + r * float(std::sin(a * kPi / 180))));
        return b;
    };
    const Loaded archUp = arc(325, 400, 150, 200, 340);
    const Loaded bowl = arc(325, 200, 150, 20, 160);
    EXPECT_FALSE(Arches(archUp).empty());
    EXPECT_TRUE(Arches(bowl).empty());
    EXPECT_TRUE(HasRing(arc(325, 300, 120, 0, 345)));
    EXPECT_FALSE(HasRing(archUp));
    Loaded spiral;
    for (double t = 0, r = 30; t < 2 * 2 * kPi; t += 38 / std::sqrt(r * r + 100))
    {
        r = 30 + 10 * t;
        spiral.mStill.push_back(VezeVector2(float(330 + r * std::cos(t)), float(290 + r * std::sin(t))));
    }
    EXPECT_TRUE(HasSpiral(spiral));
    EXPECT_FALSE(HasSpiral(arc(325, 300, 120, 0, 345)));
}

// The ring a still curved brick is a piece of: where its two ends' radial sides meet, and the
// distance from there to its inner corner; the angle of its middle about that centre.
struct BrickRing
{
    VezeVector2 mCentre;
    float mRadius = 0;
    double mAngle = 0;
};

BrickRing RingOf(const std::array<VezeVector2, 4>& corners)
{
    // Corners: inner and outer at one end, inner and outer at the other.
    const VezeVector2 &a = corners[0], &b = corners[1], &c = corners[2], &d = corners[3];
    const VezeVector2 u = b - a, v = d - c;
    const float cross = u.x * v.y - u.y * v.x;
    BrickRing ring;
    if (std::abs(cross) < 1e-4f)
        return ring;
    const float t = ((c.x - a.x) * v.y - (c.y - a.y) * v.x) / cross;
    ring.mCentre = a + u * t;
    ring.mRadius = Distance(ring.mCentre, a);
    const VezeVector2 middle = (a + b + c + d) / 4;
    ring.mAngle = std::atan2(middle.y - ring.mCentre.y, middle.x - ring.mCentre.x);
    return ring;
}

// The still curved bricks grouped by the ring they are pieces of: each ring's middle angles.
std::vector<std::vector<double>> BrickRings(const Loaded& board)
{
    std::vector<BrickRing> rings;
    std::vector<std::vector<double>> angles;
    for (const auto& corners : board.mCurvedBricks)
    {
        const BrickRing ring = RingOf(corners);
        if (ring.mRadius <= 0)
            continue;
        size_t i = 0;
        while (i < rings.size() && (Distance(rings[i].mCentre, ring.mCentre) > 2 ||
                                    std::abs(rings[i].mRadius - ring.mRadius) > 2))
            ++i;
        if (i == rings.size())
        {
            rings.push_back(ring);
            angles.emplace_back();
        }
        angles[i].push_back(ring.mAngle < 0 ? ring.mAngle + 2 * kPi : ring.mAngle);
    }
    for (std::vector<double>& each : angles)
        std::sort(each.begin(), each.end());
    return angles;
}

// An arc of bricks: five still curved bricks or more on one ring.
bool HasBrickArc(const Loaded& board)
{
    const auto rings = BrickRings(board);
    return std::any_of(rings.begin(), rings.end(), [](const auto& r) { return r.size() >= 5; });
}

// Two rings of bricks: two rings each of four still curved bricks or more all round, no gap
// between two bricks' middles wider than 100 degrees.
bool HasTwoBrickRings(const Loaded& board)
{
    int whole = 0;
    for (const std::vector<double>& angles : BrickRings(board))
    {
        if (angles.size() < 4)
            continue;
        double widest = angles.front() + 2 * kPi - angles.back();
        for (size_t i = 1; i < angles.size(); ++i)
            widest = std::max(widest, angles[i] - angles[i - 1]);
        whole += widest <= 100 * kPi / 180 ? 1 : 0;
    }
    return whole >= 2;
}

// A row of bricks: five still straight bricks or more whose middles lie on one line, each
// within 100 units of the next.
bool HasBrickRow(const Loaded& board)
{
    const std::vector<VezeVector2>& bricks = board.mStraightBricks;
    for (const VezeVector2& a : bricks)
        for (const VezeVector2& b : bricks)
        {
            const float length = Distance(a, b);
            if (length < 20 || length > 100)
                continue;
            const VezeVector2 along = (b - a) / length;
            std::vector<float> at;
            for (const VezeVector2& c : bricks)
            {
                const VezeVector2 d = c - a;
                if (std::abs(d.x * along.y - d.y * along.x) < 2)
                    at.push_back(d.x * along.x + d.y * along.y);
            }
            std::sort(at.begin(), at.end());
            size_t run = 1;
            for (size_t i = 1; i < at.size(); ++i)
            {
                run = at[i] - at[i - 1] <= 100 ? run + 1 : 1;
                if (run >= 5)
                    return true;
            }
        }
    return false;
}

// Whether the fan of triangles from the first corner covers the polygon and nothing else: every
// triangle turns the way the polygon does (or is flat), so that each point inside lies in one
// triangle and no point outside in any.
bool FanCoversExactly(const std::vector<VezeVector2>& corners)
{
    const auto cross = [](const VezeVector2& o, const VezeVector2& p, const VezeVector2& q)
    { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
    float area = 0;
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        area += cross(corners[0], corners[i], corners[i + 1]);
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        if (cross(corners[0], corners[i], corners[i + 1]) * (area < 0 ? -1 : 1) < -0.5f)
            return false;
    return true;
}

// The detectors of the bricks and of the fan on small boards, each row's board drawn by the
// designer's builders: a ring of four bricks, an arc of five, a row of five and a polygon are
// seen only for what they are.
TEST_F(LevelShapeTest, TheBrickGroupsAndTheFansAreSeenOnlyWhereTheyAreDrawn)
{
    using Levels::MakeCurvedBrick;
    using Levels::MakeStraightBrick;
    const auto ring = [](std::vector<SmartPtr<PhysObj>>& objects, float cx, float cy)
    {
        for (int k = 0; k < 4; ++k)
            objects.push_back(MakeCurvedBrick(cx, cy, 50, 45 + 90 * k, 70, 16).get());
    };
    std::vector<SmartPtr<PhysObj>> oneRing, twoRings, arc, row, column, scattered;
    ring(oneRing, 150, 250);
    ring(twoRings, 150, 250);
    ring(twoRings, 450, 250);
    for (int k = 0; k < 5; ++k)
    {
        arc.push_back(MakeCurvedBrick(325, 400, 150, 150 - 30 * k, 24, 16).get());
        row.push_back(MakeStraightBrick(120 + 80 * k, 300 + 10 * k, 60, 97).get());
        column.push_back(MakeStraightBrick(100, 150 + 70 * k, 46, 0).get());
        scattered.push_back(MakeStraightBrick(120 + 80 * k, 300 + 40 * (k % 2), 60, 90).get());
    }
    const struct
    {
        const char* mWhat;
        const std::vector<SmartPtr<PhysObj>>& mObjects;
        bool mArc, mRings, mRow;
    } boards[] = {
        {"one ring", oneRing, false, false, false}, {"two rings", twoRings, false, true, false},
        {"an arc", arc, true, false, false},        {"a row", row, false, false, true},
        {"a column", column, false, false, true},   {"scattered bricks", scattered, false, false, false},
    };
    for (const auto& b : boards)
    {
        SCOPED_TRACE(b.mWhat);
        const Loaded board = Holds(b.mObjects);
        ASSERT_EQ(board.mCurvedBricks.size() + board.mStraightBricks.size(), b.mObjects.size());
        EXPECT_EQ(HasBrickArc(board), b.mArc);
        EXPECT_EQ(HasTwoBrickRings(board), b.mRings);
        EXPECT_EQ(HasBrickRow(board), b.mRow);
    }
    const std::vector<VezeVector2> fromAnArm = {{-40, -6}, {-6, -6}, {-6, -40}, {6, -40}, {6, -6}, {40, -6},
                                                {40, 6},   {6, 6},   {6, 40},   {-6, 40}, {-6, 6}, {-40, 6}};
    std::vector<VezeVector2> fromTheMiddle(fromAnArm.begin() + 1, fromAnArm.end());
    fromTheMiddle.push_back(fromAnArm.front());
    const std::vector<VezeVector2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_FALSE(FanCoversExactly(fromAnArm));
    EXPECT_TRUE(FanCoversExactly(fromTheMiddle));
    EXPECT_TRUE(FanCoversExactly(square));
    EXPECT_TRUE(FanCoversExactly({square.rbegin(), square.rend()}));
}

// Each level the designer gives a group of bricks holds the whole group as the board loads it.
TEST_F(LevelShapeTest, EveryLevelHoldsTheBricksTheDesignerGivesIt)
{
    using Levels::BrickGroup;
    const struct
    {
        BrickGroup mGroup;
        const char* mWhat;
        std::function<bool(const Loaded&)> mHolds;
    } groups[] = {
        {Levels::kBrickArc, "an arc of five curved bricks", HasBrickArc},
        {Levels::kBrickRow, "a row of five straight bricks", HasBrickRow},
        {Levels::kBrickRings, "two rings of four curved bricks", HasTwoBrickRings},
    };
    for (const auto& group : groups)
    {
        SCOPED_TRACE(group.mWhat);
        std::vector<const LevelPlan*> given;
        for (const LevelPlan& plan : AllLevelPlans())
            if (Levels::BrickGroupOf(plan) == group.mGroup)
                given.push_back(&plan);
        ASSERT_FALSE(given.empty()) << "no level is given the group";
        for (const LevelPlan* plan : given)
            EXPECT_TRUE(group.mHolds(Load(plan->mName))) << plan->mDisplayName << " (" << plan->mName << ")";
    }
}

// Each level holds as many moving parts (paths about their own centres) as its stage gives it.
TEST_F(LevelShapeTest, EveryLevelHoldsTheMovingPartsItsStageGivesIt)
{
    int given = 0;
    for (const LevelPlan& plan : AllLevelPlans())
    {
        const int parts = Levels::MovingPartsOf(plan);
        given += parts >= 2 ? 1 : 0;
        EXPECT_GE(static_cast<int>(Load(plan.mName).mPartCentres.size()), parts)
            << plan.mDisplayName << " (" << plan.mName << ")";
    }
    EXPECT_GT(given, 0) << "no level is given two moving parts";
}

// The board fills a polygon as one fan of triangles from its first corner: every polygon of
// every level, the base level's too, is one that fan covers exactly.
TEST_F(LevelShapeTest, EveryPolygonIsFilledWithinItsOutline)
{
    size_t polygons = 0;
    for (const LevelPlan& plan : AllLevelPlans())
    {
        const Loaded board = Load(plan.mName);
        polygons += board.mPolygons.size();
        for (const std::vector<VezeVector2>& corners : board.mPolygons)
            EXPECT_TRUE(FanCoversExactly(corners))
                << plan.mDisplayName << " (" << plan.mName << "): a polygon of " << corners.size()
                << " corners from (" << corners.front().x << ", " << corners.front().y << ")";
    }
    EXPECT_GT(polygons, AllLevelPlans().size()) << "the levels' polygons";
}

} // namespace
} // namespace Veze::Test
