// The generated levels as the board loads them: full boards of which the goal pegs are at most
// half, each showing what its name says, the right way up (the board's y grows downwards, so an
// arch's middle has the smallest y), each holding the bricks and the moving parts the designer
// gives it, and every polygon one the board's fill covers within its outline.
#include "tests/tools/levels/LevelFixture.h"
#include "tests/tools/levels/PegColumns.h"

#include "game/board/Brick.h"
#include "game/board/Line.h"
#include "game/board/Mover.h"
#include "game/board/Poly.h"
#include "tools/levels/LevelDesigner.h"
#include "tools/levels/LevelLauncher.h"
#include "tools/levels/LevelObjects.h"
#include "tools/levels/LevelPlan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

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
    std::vector<VezeVector2> mStraightAxes;                // and the way each lies, a unit vector
    std::vector<std::array<VezeVector2, 4>> mCurvedBricks; // the still curved bricks' corners
    std::vector<VezeVector2> mPartCentres;                 // the centres of the paths, each once
    std::vector<std::vector<VezeVector2>> mPolygons;       // the polygons' corners as they are filled
    std::vector<std::pair<int, VezeVector2>> mStillBricks; // every still brick's type and centre
    std::vector<std::pair<int, VezeVector2>> mMoving;      // each moving part's kind and centre, once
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

// An arch: six pegs or more on a circle, all on its upper half, over at least 120 degrees, its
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
        if (upper && sweep >= 120 * kPi / 180 && top < ends - 25)
            arches.push_back(circle);
    }
    return arches;
}

// A ring: eight pegs or more all round a circle, no gap wider than 100 degrees, about as close
// together along it as a drawn ring's (seven in ten of the pegs 46 apart would put there).
bool HasRing(const Loaded& board)
{
    for (const Circle& circle : CirclesThrough(board.mStill, 8))
    {
        const std::vector<double> angles = AnglesOn(circle);
        double widest = angles.front() + 2 * kPi - angles.back();
        for (size_t i = 1; i < angles.size(); ++i)
            widest = std::max(widest, angles[i] - angles[i - 1]);
        if (widest <= 100 * kPi / 180 && circle.mOn.size() >= 0.7 * 2 * kPi * circle.mRadius / 46)
            return true;
    }
    return false;
}

// Whether the pegs of a chain stand clear of the other pegs, as the arms of a spiral do (more
// than twice the pegs' spacing apart), where a lattice's pegs have neighbours all round: six
// in ten of them with at most one other peg within 55 units.
bool ArmsStandApart(const Loaded& board, const std::vector<VezeVector2>& chain)
{
    size_t alone = 0;
    for (const VezeVector2& p : chain)
        alone += std::count_if(board.mStill.begin(), board.mStill.end(),
                               [&](const VezeVector2& q)
                               {
                                   return Distance(p, q) < 55 && std::none_of(chain.begin(), chain.end(),
                                                                              [&](const VezeVector2& c)
                                                                              { return Distance(c, q) < 1; });
                               }) <= 1;
    return 10 * alone >= 6 * chain.size();
}

// A spiral: about some centre, a chain of fourteen pegs or more, each at most 50 from the last (twice
// at most 150, where pegs were left out near the launcher),
// whose distance from it grows as they go round it, one way, over more than a turn and a third,
// its arms standing apart.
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
                    int gaps = 0;
                    double turned = 0;
                    std::vector<VezeVector2> chain{
                        VezeVector2(float(cx + polar[start].mR * std::cos(polar[start].mA)),
                                    float(cy + polar[start].mR * std::sin(polar[start].mA)))};
                    // Each step to the nearest peg that goes on round and outwards.
                    for (bool found = true; found;)
                    {
                        found = false;
                        size_t nearest = 0;
                        float shortest = 0;
                        double nearestStep = 0;
                        for (size_t next = at + 1; next < polar.size() && polar[next].mR < polar[at].mR + 50;
                             ++next)
                        {
                            const float length =
                                Distance(chain.back(),
                                         VezeVector2(float(cx + polar[next].mR * std::cos(polar[next].mA)),
                                                     float(cy + polar[next].mR * std::sin(polar[next].mA))));
                            // Outwards by at most 18 a step, more over a gap as long as a few steps.
                            if (length > 150 || (length > 50 && gaps >= 2) || (found && length >= shortest) ||
                                polar[next].mR >= polar[at].mR + 18 + 0.2 * std::max(0.0f, length - 50))
                                continue;
                            double step = way * (polar[next].mA - polar[at].mA);
                            step = std::fmod(step + 4 * kPi, 2 * kPi);
                            if (step < 8 * kPi / 180 || step > 85 * kPi / 180)
                                continue;
                            found = true;
                            nearest = next;
                            shortest = length;
                            nearestStep = step;
                        }
                        if (!found)
                            break;
                        gaps += shortest > 50 ? 1 : 0;
                        turned += nearestStep;
                        at = nearest;
                        ++count;
                        chain.push_back(VezeVector2(float(cx + polar[at].mR * std::cos(polar[at].mA)),
                                                    float(cy + polar[at].mR * std::sin(polar[at].mA))));
                    }
                    if (count >= 14 && turned > 1.33 * 2 * kPi && polar[at].mR - polar[start].mR > 80 &&
                        ArmsStandApart(board, chain))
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

// The lowest points of a chain, as Peaks counts its highest.
int Troughs(std::vector<VezeVector2> chain, float rise)
{
    for (VezeVector2& p : chain)
        p.y = -p.y;
    return Peaks(chain, rise);
}

// Waves: a chain of ten pegs or more across the board (480 units or more) rising and falling,
// three crests and troughs or more.
bool HasWaves(const Loaded& board)
{
    for (const VezeVector2& first : board.mStill)
    {
        const std::vector<VezeVector2> chain = ChainRight(board, first, 30);
        if (chain.size() >= 10 && chain.back().x - chain.front().x >= 480 && Peaks(chain, 6) >= 1 &&
            Troughs(chain, 6) >= 1 && Peaks(chain, 6) + Troughs(chain, 6) >= 3)
            return true;
    }
    return false;
}

// A crown: three points or more, each a peg standing alone at its height with a jewel over it and
// its two sides running down from it to the left and to the right.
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
                           q.y - p.y <= 80;
                });
        };
        // A point stands alone at its height, where a wall's or an arc's pegs have neighbours.
        const bool alone = !any([&](const VezeVector2& q)
                                { return &q != &p && std::abs(q.y - p.y) < 8 && std::abs(q.x - p.x) <= 45; });
        const bool jewel = any([&](const VezeVector2& q)
                               { return std::abs(q.x - p.x) < 2 && p.y - q.y >= 30 && p.y - q.y <= 45; });
        points += jewel && alone && below(-1) && below(1);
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

// Towers: pairs of straight columns of six pegs or more standing on the floor 40 to 140 apart,
// side by side over four steps or more.
int Towers(const Loaded& board)
{
    const auto walls = PegColumns(board.mStill, 2, 2, 6);
    int towers = 0;
    for (size_t i = 0; i < walls.size(); ++i)
        for (size_t j = i + 1; j < walls.size(); ++j)
        {
            const auto &a = walls[i], &b = walls[j];
            const float apart = std::abs(a.front().x - b.front().x);
            const float overlap = std::min(a.back().y, b.back().y) - std::max(a.front().y, b.front().y);
            towers +=
                apart >= 40 && apart <= 140 && overlap >= 4 * 30 && a.back().y >= 420 && b.back().y >= 420;
        }
    return towers;
}

// Icicles: a level row of eight pegs or more with four straight columns of three pegs or more
// hanging from its pegs.
bool HasIcicles(const Loaded& board)
{
    const auto hanging = PegColumns(board.mStill, 2, 2, 3);
    for (const Run& ceiling : Runs(board, 42, 8))
    {
        const size_t icicles = std::count_if(hanging.begin(), hanging.end(),
                                             [&](const std::vector<VezeVector2>& c)
                                             {
                                                 return std::abs(c.front().y - ceiling.mY) < 0.5f &&
                                                        c.front().x >= ceiling.mX0 - 1 &&
                                                        c.front().x <= ceiling.mX1 + 1;
                                             });
        if (icicles >= 4)
            return true;
    }
    return false;
}

// A log: two level rows of seven pegs or more, 90 to 140 apart, ending together, each end closed
// by pegs between them.
bool HasLog(const Loaded& board)
{
    const std::vector<Run> rows = Runs(board, 45, 7);
    const auto closed = [&](const Run& top, const Run& bottom, float side)
    {
        const float end = side < 0 ? top.mX0 : top.mX1;
        return std::any_of(board.mStill.begin(), board.mStill.end(),
                           [&](const VezeVector2& p)
                           {
                               return side * (p.x - end) >= 15 && side * (p.x - end) <= 80 &&
                                      p.y > top.mY + 20 && p.y < bottom.mY - 20;
                           });
    };
    for (const Run& top : rows)
        for (const Run& bottom : rows)
            if (bottom.mY - top.mY >= 90 && bottom.mY - top.mY <= 140 &&
                std::abs(top.mX0 - bottom.mX0) <= 12 && std::abs(top.mX1 - bottom.mX1) <= 12 &&
                closed(top, bottom, -1) && closed(top, bottom, 1))
                return true;
    return false;
}

// A comet: a ring of pegs round an empty middle with a tail of straight bricks streaming away
// from it.
bool HasComet(const Loaded& board)
{
    for (const Circle& head : CirclesThrough(board.mStill, 6))
    {
        const std::vector<double> angles = AnglesOn(head);
        double widest = angles.front() + 2 * kPi - angles.back();
        for (size_t i = 1; i < angles.size(); ++i)
            widest = std::max(widest, angles[i] - angles[i - 1]);
        const bool hollow =
            std::none_of(board.mStill.begin(), board.mStill.end(),
                         [&](const VezeVector2& p) { return Distance(p, head.mCentre) < head.mRadius - 15; });
        if (head.mRadius > 70 || widest > 100 * kPi / 180 || !hollow)
            continue;
        // The tail: streaks of straight bricks lying along the lines out from the head, the
        // nearest of them within a brick's length of it.
        int streaks = 0;
        bool near = false;
        for (size_t i = 0; i < board.mStraightBricks.size(); ++i)
        {
            const VezeVector2& at = board.mStraightBricks[i];
            const VezeVector2& axis = board.mStraightAxes[i];
            const float away = Distance(at, head.mCentre);
            const float across = std::abs((at.x - head.mCentre.x) * axis.y - (at.y - head.mCentre.y) * axis.x);
            if (away <= head.mRadius + 360 && across < away * std::sin(20 * kPi / 180))
            {
                ++streaks;
                near = near || away <= head.mRadius + 90;
            }
        }
        if (streaks >= 4 && near)
            return true;
    }
    return false;
}

// An anchor: a bowl (six pegs or more on the lower half of a circle, over at least 100 degrees)
// with a shank of three pegs or more standing straight over its middle.
bool HasAnchor(const Loaded& board)
{
    const auto shanks = PegColumns(board.mStill, 2, 2, 3);
    for (const Circle& circle : CirclesThrough(board.mStill, 6))
    {
        const bool lower = std::all_of(circle.mOn.begin(), circle.mOn.end(),
                                       [&](const VezeVector2& p) { return p.y > circle.mCentre.y - 2; });
        const std::vector<double> angles = AnglesOn(circle);
        if (!lower || angles.back() - angles.front() < 100 * kPi / 180)
            continue;
        if (std::any_of(shanks.begin(), shanks.end(),
                        [&](const std::vector<VezeVector2>& c) {
                            return std::abs(c.front().x - circle.mCentre.x) <= 4 &&
                                   c.back().y < circle.mCentre.y + circle.mRadius;
                        }))
            return true;
    }
    return false;
}

// The still straight bricks that point out from a circle's centre as a flower's petals: their
// middles 60 to 150 from it, each lying within 12 degrees of the line from there to the centre.
std::vector<size_t> PetalsRound(const Loaded& board, const VezeVector2& centre)
{
    std::vector<size_t> petals;
    for (size_t i = 0; i < board.mStraightBricks.size(); ++i)
    {
        const VezeVector2& at = board.mStraightBricks[i];
        const VezeVector2& axis = board.mStraightAxes[i];
        const float away = Distance(at, centre);
        const float across = std::abs((at.x - centre.x) * axis.y - (at.y - centre.y) * axis.x);
        if (away >= 60 && away <= 150 && across < away * std::sin(12 * kPi / 180))
            petals.push_back(i);
    }
    return petals;
}

// A flower's heart: a ring of pegs at most 60 across with five petals or more round it.
std::optional<Circle> FlowerHeart(const Loaded& board)
{
    for (const Circle& heart : CirclesThrough(board.mStill, 6))
    {
        const std::vector<double> angles = AnglesOn(heart);
        double widest = angles.front() + 2 * kPi - angles.back();
        for (size_t i = 1; i < angles.size(); ++i)
            widest = std::max(widest, angles[i] - angles[i - 1]);
        if (heart.mRadius <= 60 && widest <= 100 * kPi / 180 && PetalsRound(board, heart.mCentre).size() >= 5)
            return heart;
    }
    return std::nullopt;
}

bool HasFlower(const Loaded& board)
{
    return FlowerHeart(board).has_value();
}

// A diamond (a kite): about a peg at its middle, eight pegs or more at one distance from it counted
// along the board's axes (60 to 95), two or more in each quarter round it.
bool HasDiamond(const Loaded& board)
{
    for (const VezeVector2& middle : board.mStill)
        for (const VezeVector2& corner : board.mStill)
        {
            const float r = std::abs(corner.x - middle.x) + std::abs(corner.y - middle.y);
            if (r < 60 || r > 95)
                continue;
            int quarters[4] = {};
            int on = 0;
            for (const VezeVector2& p : board.mStill)
                if (std::abs(std::abs(p.x - middle.x) + std::abs(p.y - middle.y) - r) < 2)
                {
                    ++on;
                    ++quarters[(p.x >= middle.x ? 1 : 0) + (p.y >= middle.y ? 2 : 0)];
                }
            if (on >= 8 &&
                std::all_of(std::begin(quarters), std::end(quarters), [](int n) { return n >= 2; }))
                return true;
        }
    return false;
}

// Curves: two arcs or more, each seven pegs or more on part of a circle (not a whole ring).
bool HasCurves(const Loaded& board)
{
    int arcs = 0;
    for (const Circle& circle : CirclesThrough(board.mStill, 7))
    {
        const std::vector<double> angles = AnglesOn(circle);
        double widest = angles.front() + 2 * kPi - angles.back();
        for (size_t i = 1; i < angles.size(); ++i)
            widest = std::max(widest, angles[i] - angles[i - 1]);
        arcs += circle.mRadius >= 60 && circle.mRadius <= 200 && widest > 100 * kPi / 180;
    }
    return arcs >= 2;
}

// A mill: a turning shape over a tower of pegs, pairs of pegs as far to each side of it in three
// rows or more below it.
bool HasMill(const Loaded& board)
{
    const auto found = board.mMovers.find(kTurning);
    if (found == board.mMovers.end())
        return false;
    for (const VezeVector2& hub : found->second)
    {
        std::vector<float> rows;
        for (const VezeVector2& left : board.mStill)
            for (const VezeVector2& right : board.mStill)
            {
                const float h = hub.x - left.x;
                if (left.y > hub.y + 40 && std::abs(left.y - right.y) < 0.5f && h >= 40 && h <= 200 &&
                    std::abs(right.x - hub.x - h) <= 2 &&
                    std::none_of(rows.begin(), rows.end(),
                                 [&](float y) { return std::abs(y - left.y) < 0.5f; }))
                    rows.push_back(left.y);
            }
        if (rows.size() >= 3)
            return true;
    }
    return false;
}

// A vane: a turning shape on a pole, a straight column of three pegs or more standing under its
// middle.
bool HasVane(const Loaded& board)
{
    const auto found = board.mMovers.find(kTurning);
    if (found == board.mMovers.end())
        return false;
    const auto poles = PegColumns(board.mStill, 2, 2, 3);
    for (const VezeVector2& hub : found->second)
        for (const std::vector<VezeVector2>& pole : poles)
            if (std::abs(pole.front().x - hub.x) <= 3 && pole.front().y - hub.y >= 60 &&
                pole.front().y - hub.y <= 110)
                return true;
    return false;
}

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
        // A moving part's kind: its path, and for a shape how many corners it has (a bar, a
        // triangle, a cross).
        const int part = kind * 100 + (obj->GetClass() == CLASS_POLY
                                           ? static_cast<int>(static_cast<Poly*>(obj.get())->mLines.size())
                                           : 0);
        if (mover != nullptr && kind != 0 &&
            std::none_of(board.mMoving.begin(), board.mMoving.end(),
                         [&](const auto& m)
                         { return m.first == part && Distance(m.second, mover->mCenter) < 5; }))
            board.mMoving.push_back({part, mover->mCenter});
        if (obj->GetClass() == CLASS_BRICK && mover == nullptr)
        {
            Brick& brick = *static_cast<Brick*>(obj.get());
            board.mStillBricks.push_back({brick.mBrickType, at});
            if (brick.mBrickType == BRICK_STRAIGHT)
            {
                board.mStraightBricks.push_back(at);
                const double axis = brick.mAngle * kPi / 180;
                board.mStraightAxes.emplace_back(float(std::sin(axis)), float(std::cos(axis)));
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

// Whether every part of A has a part of its kind within NEAR of it in B, and B as many: the two
// boards have the same parts in the same places.
bool SameParts(const std::vector<std::pair<int, VezeVector2>>& a,
               const std::vector<std::pair<int, VezeVector2>>& b, float near)
{
    return !a.empty() && a.size() == b.size() &&
           std::all_of(a.begin(), a.end(),
                       [&](const auto& x)
                       {
                           return std::any_of(b.begin(), b.end(),
                                              [&](const auto& y) {
                                                  return x.first == y.first &&
                                                         Distance(x.second, y.second) < near;
                                              });
                       });
}

// Whether A and B hold as many parts of each kind and the middle of each kind's parts in A lies
// within NEAR of its middle in B: the same group moved a little.
bool SameGroupMoved(const std::vector<std::pair<int, VezeVector2>>& a,
                    const std::vector<std::pair<int, VezeVector2>>& b, float near)
{
    std::map<int, std::vector<VezeVector2>> ofA, ofB;
    for (const auto& [kind, at] : a)
        ofA[kind].push_back(at);
    for (const auto& [kind, at] : b)
        ofB[kind].push_back(at);
    const auto middle = [](const std::vector<VezeVector2>& parts)
    {
        VezeVector2 sum;
        for (const VezeVector2& at : parts)
            sum += at;
        return sum * (1.0f / static_cast<float>(parts.size()));
    };
    return !a.empty() && ofA.size() == ofB.size() &&
           std::all_of(ofA.begin(), ofA.end(),
                       [&](const auto& kind)
                       {
                           const auto found = ofB.find(kind.first);
                           return found != ofB.end() && found->second.size() == kind.second.size() &&
                                  Distance(middle(kind.second), middle(found->second)) < near;
                       });
}

// Each level of a stage is its own as a player sees it: no two levels of one stage show the same
// main shape, the same moving parts in the same places, or the same group of bricks in the same
// place or moved by a brick or less (the bricks that stand still compared, so that a rocking
// brick on one of them cannot hide a copied group).
TEST_F(LevelShapeTest, NoTwoLevelsOfAStageShareTheirMainComposition)
{
    for (int stage = 0; stage < Levels::kStages; ++stage)
    {
        std::vector<const LevelPlan*> plans;
        std::vector<Loaded> boards;
        for (const LevelPlan& plan : AllLevelPlans())
            if (plan.mStage == stage)
            {
                plans.push_back(&plan);
                boards.push_back(Load(plan.mName));
            }
        ASSERT_EQ(plans.size(), 5u) << stage;
        for (size_t i = 0; i < plans.size(); ++i)
            for (size_t j = i + 1; j < plans.size(); ++j)
            {
                const std::string both = plans[i]->mDisplayName + " and " + plans[j]->mDisplayName;
                EXPECT_NE(Levels::MainLayout(*plans[i]), Levels::MainLayout(*plans[j]))
                    << both << " show one shape: " << Levels::MainShapeName(Levels::MainLayout(*plans[i]));
                EXPECT_FALSE(SameParts(boards[i].mMoving, boards[j].mMoving, 60)) << both << " move alike";
                EXPECT_FALSE(SameParts(boards[i].mStillBricks, boards[j].mStillBricks, 60))
                    << both << " share their bricks";
                EXPECT_FALSE(SameGroupMoved(boards[i].mStillBricks, boards[j].mStillBricks, 100))
                    << both << " show one group of bricks moved a little";
            }
    }
}

// No group of bricks lies across the launcher's first stretch as a lid that nearly every shot
// touches first; single pegs and moving parts may stand there.
TEST_F(LevelShapeTest, NoGroupOfBricksLiesAcrossTheLaunchersFirstStretch)
{
    for (const LevelPlan& plan : AllLevelPlans())
    {
        ASSERT_TRUE(mBoard->LoadLevel(LevelFile(plan.mName))) << plan.mName;
        std::vector<const PhysObj*> bricks;
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
            if (!obj->mBaseObj && obj->GetClass() == CLASS_BRICK && obj->mMover == nullptr)
                bricks.push_back(obj.get());
        const float covered = Levels::FirstStretchCovered(bricks);
        EXPECT_LE(covered, Levels::kMostFirstStretchCovered)
            << plan.mDisplayName << "'s bricks lie across " << covered << " of the launcher's first stretch";
    }
}

// Every shape of a level, still or moving, is filled in a colour that stands out from its stage's
// sky: at least 60 apart in red, green and blue together (a brown cog on a brown sky is lost).
TEST_F(LevelShapeTest, EveryShapesColourStandsOutFromItsSky)
{
    const auto channel = [](uint32_t c, int shift) { return static_cast<float>((c >> shift) & 0xFF); };
    int shapes = 0;
    for (const LevelPlan& plan : AllLevelPlans())
    {
        ASSERT_TRUE(mBoard->LoadLevel(LevelFile(plan.mName))) << plan.mName;
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
        {
            if (obj->mBaseObj || obj->GetClass() != CLASS_POLY)
                continue;
            const uint32_t fill =
                static_cast<uint32_t>(static_cast<const Poly*>(obj.get())->mSolidColor) & 0xFFFFFF;
            const float apart = std::hypot(channel(fill, 16) - channel(plan.mSky, 16),
                                           channel(fill, 8) - channel(plan.mSky, 8),
                                           channel(fill, 0) - channel(plan.mSky, 0));
            ++shapes;
            EXPECT_GE(apart, 60) << plan.mDisplayName << ": a shape at " << obj->GetXPos() << ", "
                                 << obj->GetYPos() << " filled " << std::hex << fill << " on the sky "
                                 << plan.mSky;
        }
    }
    EXPECT_GE(shapes, 100);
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
    const Shows columns = [](const Loaded& b) { return HasSwayingColumns(b.mStill); };
    const Shows flower = [](const Loaded& b) { return HasFlower(b); };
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
        {"mill", [](const Loaded& b) { return HasMill(b); }},
        {"vane", [](const Loaded& b) { return HasVane(b); }},
        {"tower", [](const Loaded& b) { return Towers(b) >= 1; }},
        {"castle", [](const Loaded& b) { return Towers(b) >= 2; }},
        {"falls", columns},
        {"harp", columns},
        {"reed", columns},
        {"kelp", columns},
        {"curtain", columns},
        {"icicle", [](const Loaded& b) { return HasIcicles(b); }},
        {"log", [](const Loaded& b) { return HasLog(b); }},
        {"tail", [](const Loaded& b) { return HasComet(b); }},
        {"anchor", [](const Loaded& b) { return HasAnchor(b); }},
        {"bloom", flower},
        {"dandelion", flower},
        {"kite", [](const Loaded& b) { return HasDiamond(b); }},
        {"curved", [](const Loaded& b) { return HasCurves(b); }},
        {"weave", [](const Loaded& b) { return HasWaves(b); }},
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
        {
            EXPECT_TRUE(row.mShows(Load(plan->mName))) << plan->mDisplayName << " (" << plan->mName << ")";
        }
    }
}

// The still pegs that stand where a comet's head or a curtain of strands needs room to read and
// are none of the shape's own: pegs off a comet's head within 70 of its ring,
// pegs off the strands between the first strand and the last.
std::vector<VezeVector2> StrangersInTheShape(const Loaded& board, const std::string& shape)
{
    const auto on = [](const Circle& c, const VezeVector2& p)
    { return std::any_of(c.mOn.begin(), c.mOn.end(), [&](const VezeVector2& q) { return Distance(p, q) < 2; }); };
    std::vector<VezeVector2> strangers;
    if (shape == "comet")
    {
        for (const Circle& head : CirclesThrough(board.mStill, 6))
        {
            if (head.mRadius > 70 || !HasComet(board))
                continue;
            for (const VezeVector2& p : board.mStill)
                if (Distance(p, head.mCentre) < head.mRadius + 70 && !on(head, p))
                    strangers.push_back(p);
            return strangers;
        }
        ADD_FAILURE() << "no comet";
    }
    else if (shape == "petals")
    {
        const std::optional<Circle> heart = FlowerHeart(board);
        if (!heart)
        {
            ADD_FAILURE() << "no flower";
            return strangers;
        }
        // As far as the petals' tips, only the heart and its petals.
        const float reach = heart->mRadius + 90;
        const VezeVector2& centre = heart->mCentre;
        for (const VezeVector2& p : board.mStill)
            if (Distance(p, centre) < reach && Distance(p, centre) > 2 && !on(*heart, p))
                strangers.push_back(p);
        const std::vector<size_t> petals = PetalsRound(board, centre);
        for (size_t i = 0; i < board.mStraightBricks.size(); ++i)
            if (Distance(board.mStraightBricks[i], centre) < reach &&
                std::find(petals.begin(), petals.end(), i) == petals.end())
                strangers.push_back(board.mStraightBricks[i]);
        for (const auto& corners : board.mCurvedBricks)
            for (const VezeVector2& corner : corners)
                if (Distance(corner, centre) < reach)
                {
                    strangers.push_back(corner);
                    break;
                }
    }
    else if (shape == "columns")
    {
        const auto columns = PegColumns(board.mStill, 19, 18, 6);
        if (columns.size() < 4)
        {
            ADD_FAILURE() << "no strands";
            return strangers;
        }
        float x0 = Levels::kFieldWidth, x1 = 0, y0 = 0, y1 = Levels::kFieldWidth;
        for (const auto& column : columns)
        {
            x0 = std::min(x0, column.front().x);
            x1 = std::max(x1, column.front().x);
            y0 = std::max(y0, column.front().y);
            y1 = std::min(y1, column.back().y);
        }
        // A strand's peg stands a step over or under another within a strand's sway, or beside
        // one of them as the second strand of a pair.
        const auto stepAway = [&](const VezeVector2& p)
        {
            return std::any_of(board.mStill.begin(), board.mStill.end(),
                               [&](const VezeVector2& q)
                               {
                                   const float dy = std::abs(q.y - p.y);
                                   return dy >= 30 && dy <= 46 && std::abs(q.x - p.x) <= 19;
                               });
        };
        const auto onStrand = [&](const VezeVector2& p)
        {
            return stepAway(p) || std::any_of(board.mStill.begin(), board.mStill.end(),
                                              [&](const VezeVector2& q)
                                              {
                                                  const float dx = std::abs(q.x - p.x);
                                                  return std::abs(q.y - p.y) < 2 && dx >= 34 && dx <= 38 &&
                                                         stepAway(q);
                                              });
        };
        for (const VezeVector2& p : board.mStill)
            if (p.x > x0 + 20 && p.x < x1 - 20 && p.y > y0 && p.y < y1 && !onStrand(p))
                strangers.push_back(p);
    }
    return strangers;
}

// What fills the board keeps out of a comet's head, a curtain of strands and a flower where the
// level's name promises them, so that each reads as what the name says and not as a part of a
// lattice: no peg or brick of the fill between a flower's petals or round its tips.
TEST_F(LevelShapeTest, TheFillKeepsOutOfTheShapesThatNeedRoomToRead)
{
    const char* const promising[] = {"falls", "harp", "reed", "kelp", "curtain", "tail", "bloom", "dandelion"};
    int checked = 0;
    for (const LevelPlan& plan : AllLevelPlans())
    {
        const std::string shape = Levels::MainShapeName(Levels::MainLayout(plan));
        const bool promised = std::any_of(std::begin(promising), std::end(promising),
                                          [&](const char* word) { return NameHolds(plan.mDisplayName, word); });
        if ((shape != "comet" && shape != "columns" && shape != "petals") || !promised)
            continue;
        SCOPED_TRACE(plan.mDisplayName + " (" + shape + ")");
        ++checked;
        const std::vector<VezeVector2> strangers = StrangersInTheShape(Load(plan.mName), shape);
        for (const VezeVector2& p : strangers)
            ADD_FAILURE() << "a peg of the fill at " << p.x << ", " << p.y;
    }
    EXPECT_GE(checked, 9);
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

// Each detector of a shape the names promise on every shape the designer draws, alone on an
// empty board from a few throws of its dice: it sees the shapes that show what it looks for and
// none of the others.
TEST_F(LevelShapeTest, EachDetectorSeesItsShapesAndNoOther)
{
    using Sees = std::function<bool(const Loaded&)>;
    const struct
    {
        const char* mDetector;
        Sees mSees;
        std::vector<std::string> mShapes;   // the shapes it sees
        std::vector<std::string> mMay = {}; // the shapes it may see or not
    } detectors[] = {
        {"arch",
         [](const Loaded& b) { return !Arches(b).empty(); },
         {"little arches", "great arch", "hills"}},
        // A flower's heart is a small ring.
        {"ring", HasRing, {"rings", "wheel", "clock", "gears", "spinning shape", "twin orbits"}, {"petals"}},
        {"steps", HasSteps, {"steps"}},
        {"waves", HasWaves, {"waves"}},
        {"crown", HasCrown, {"crown"}},
        // A comb and rows are lattices too, and a lattice has rows.
        {"lattice", [](const Loaded& b) { return LatticeCells(b) >= 16; }, {"lattice", "comb", "rows"}},
        {"comb", [](const Loaded& b) { return CombCorners(b) >= 12; }, {"comb"}},
        {"rows", [](const Loaded& b) { return Runs(b, 56, 8).size() >= 3; }, {"rows", "lattice"}},
        {"spiral", HasSpiral, {"spiral", "big spiral"}},
        {"mill", HasMill, {"mill"}},
        {"vane", HasVane, {"vane"}},
        {"tower", [](const Loaded& b) { return Towers(b) >= 1; }, {"tower", "castle"}},
        {"castle", [](const Loaded& b) { return Towers(b) >= 2; }, {"castle"}},
        {"swaying columns", [](const Loaded& b) { return HasSwayingColumns(b.mStill); }, {"columns"}},
        {"icicles", HasIcicles, {"icicles"}},
        {"log", HasLog, {"log"}},
        {"comet", HasComet, {"comet"}},
        {"anchor", HasAnchor, {"anchor"}},
        {"flower", HasFlower, {"petals"}},
        {"diamond", HasDiamond, {"diamonds"}},
        // A spiral is curved too, but its pegs need not lie on one circle long enough.
        {"curves",
         HasCurves,
         {"little arches", "great arch", "hills", "crescents"},
         {"spiral", "big spiral"}},
    };
    for (uint32_t seed : {11u, 23u, 47u})
        for (int shape = 0; shape < Levels::MainShapes(); ++shape)
        {
            const std::string name = Levels::MainShapeName(shape);
            const Loaded board = Holds(Levels::DrawMainShape(shape, seed));
            ASSERT_GE(board.mRound.size() + board.mStillBricks.size(), 8u) << name << " is drawn";
            for (const auto& detector : detectors)
            {
                const bool sees = std::find(detector.mShapes.begin(), detector.mShapes.end(), name) !=
                                  detector.mShapes.end();
                if (std::find(detector.mMay.begin(), detector.mMay.end(), name) != detector.mMay.end())
                    continue;
                EXPECT_EQ(detector.mSees(board), sees) << detector.mDetector << (sees ? " misses " : " sees ")
                                                       << name << " (throw " << seed << ")";
            }
        }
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
