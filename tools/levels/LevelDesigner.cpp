// Level composition: a placer that keeps objects apart, the patterns, and the recipe that picks
// patterns by difficulty.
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

namespace Veze::Levels
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr float kLeft = 24;
constexpr float kRight = kFieldWidth - 24;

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

private:
    uint32_t mState;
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
// of the launcher at every aim, and every zid where a shot can reach it.
class Placer
{
public:
    bool Add(PhysObj* obj)
    {
        const SmartPtr<PhysObj> keep(obj);
        if (obj->mKind == KIND_ZID && mRoundPegs >= mPegCap)
            return false;
        const Box box = SweptBox(*obj);
        if (box.mMin.x < kLeft - 14 || box.mMax.x > kRight + 14 || box.mMin.y < kUsableTop ||
            box.mMax.y > kUsableBottom)
            return false;
        const float dx =
            std::max(std::abs(box.mMin.x - kFieldWidth / 2), std::abs(box.mMax.x - kFieldWidth / 2));
        if (obj->mZidInfo != nullptr && box.mMin.y < ReachTop(dx) + 12)
            return false;
        if (LauncherClearance(*obj) < kLauncherMargin)
            return false;
        for (size_t i = 0; i < mObjects.size(); ++i)
            if (PairClearance(*obj, *mObjects[i].get(), box, mBoxes[i]) < kMinGap)
                return false;
        mObjects.push_back(keep);
        mBoxes.push_back(box);
        if (obj->mKind == KIND_ZID)
            ++mRoundPegs;
        return true;
    }
    void AddDecoration(PhysObj* obj) { mObjects.push_back(obj); }

    ObjectVec mObjects;
    std::vector<Box> mBoxes;
    int mRoundPegs = 0;
    // Round pegs beyond the cap are refused.
    int mPegCap = 1000;
};

// The shape a level's name promises: its main peg layout (see Layout), the kind of its first
// moving part (see MovingParts) or the kind of its bricks (see Bricks); -1 leaves it to the dice.
struct NamedShape
{
    const char* mName;
    int mLayout;
    int mMover;
    int mBricks;
};
const NamedShape kNamedShapes[] = {
    {"littlearches", 0, -1, -1}, {"sandstonearch", 0, -1, -1}, {"snailspiral", 1, -1, -1},
    {"shellspiral", 1, -1, -1},  {"crownspiral", 1, -1, -1},   {"honeycomb", 4, -1, -1},
    {"finalorbit", -1, 0, -1},   {"pendulumpark", -1, 3, -1},  {"brickbridge", -1, -1, 1},
};

const NamedShape* NamedShapeOf(const LevelPlan& plan)
{
    for (const NamedShape& shape : kNamedShapes)
        if (plan.mName == shape.mName)
            return &shape;
    return nullptr;
}

// ---- peg patterns

void Arc(Placer& p, float cx, float cy, float r, float fromDeg, float toDeg, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const double a = (fromDeg + (toDeg - fromDeg) * (n > 1 ? i / double(n - 1) : 0.5)) * kPi / 180;
        p.Add(MakePeg(float(cx + r * std::cos(a)), float(cy + r * std::sin(a))).get());
    }
}

void Spiral(Placer& p, float cx, float cy, float r0, float r1, float turns, int n, float turn0)
{
    for (int i = 0; i < n; ++i)
    {
        const double t = i / double(n - 1);
        const double a = turn0 + t * turns * 2 * kPi;
        const double r = r0 + (r1 - r0) * t;
        p.Add(MakePeg(float(cx + r * std::cos(a)), float(cy + r * std::sin(a))).get());
    }
}

void Wave(Placer& p, float x0, float x1, float y, float amp, float periods, int n, float phase)
{
    for (int i = 0; i < n; ++i)
    {
        const double t = i / double(n - 1);
        p.Add(MakePeg(float(x0 + (x1 - x0) * t), float(y + amp * std::sin(phase + t * periods * 2 * kPi)))
                  .get());
    }
}

void Lattice(Placer& p, float x0, float y0, int cols, int rows, float dx, float dy, bool stagger)
{
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            p.Add(MakePeg(x0 + col * dx + (stagger && row % 2 ? dx / 2 : 0), y0 + row * dy).get());
}

void Row(Placer& p, float x0, float y0, float x1, float y1, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const float t = n > 1 ? i / float(n - 1) : 0.5f;
        p.Add(MakePeg(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t).get());
    }
}

// ---- moving patterns

// Pegs on a circle turning about its centre.
void Orbit(Placer& p, float cx, float cy, float r, int n, int time, bool clockwise)
{
    for (int i = 0; i < n; ++i)
    {
        SmartPtr<Ball> peg = MakePeg(cx, cy);
        Ride(peg.get(), VezeVector2(cx, cy), {clockwise ? -3 : 3, int(r), time, float(i) / n});
        p.Add(peg.get());
    }
}

// A chain of pegs hanging from a pivot and swinging.
void Pendulum(Placer& p, float cx, float cy, int links, float spacing, float swing, int time)
{
    for (int i = 1; i <= links; ++i)
    {
        SmartPtr<Ball> peg = MakePeg(cx, cy);
        Ride(peg.get(), VezeVector2(cx, cy), {14, int(spacing * i), time, 0.75f, 0, swing});
        p.Add(peg.get());
    }
}

// A shape turning in place.
void Spinner(Placer& p, Dice& dice, float cx, float cy, float size, int time, uint32_t fill)
{
    SmartPtr<Poly> shape;
    switch (dice.Below(3))
    {
    case 0:
        shape = MakeBox(cx, cy, size * 2, 12, fill, 0xFFFFFF);
        break;
    case 1:
        shape = MakeRegularPoly(cx, cy, 3, size, 0, fill, 0xFFFFFF);
        break;
    default:
        shape = MakePoly(cx, cy,
                         {{-size, -6},
                          {-6, -6},
                          {-6, -size},
                          {6, -size},
                          {6, -6},
                          {size, -6},
                          {size, 6},
                          {6, 6},
                          {6, size},
                          {-6, size},
                          {-6, 6},
                          {-size, 6}},
                         fill, 0xFFFFFF);
        break;
    }
    Ride(shape.get(), VezeVector2(cx, cy), {dice.Below(2) ? 8 : -8, 0, time});
    p.Add(shape.get());
}

// A bar sliding to and fro.
void Slider(Placer& p, float cx, float cy, float w, int reach, int time, bool vertical, uint32_t fill)
{
    SmartPtr<Poly> bar = MakeBox(cx, cy, w, 12, fill, 0xFFFFFF);
    Ride(bar.get(), VezeVector2(cx, cy), {vertical ? 1 : 2, reach, time});
    p.Add(bar.get());
}

// ---- bricks and decoration

// Curved bricks along an arc, a ball's width apart.
void BrickArc(Placer& p, float cx, float cy, float r, float fromDeg, float toDeg, int n)
{
    const float gapDeg = float((kMinGap + 6) / r * 180 / kPi);
    const float each = (toDeg - fromDeg) / n;
    for (int i = 0; i < n; ++i)
    {
        const float mid = fromDeg + each * (i + 0.5f);
        // The brick's angle counts counter-clockwise with y up; the arc's angles run with y down.
        p.Add(MakeCurvedBrick(cx, cy, r, -mid, each - gapDeg, 16).get());
    }
}

void BrickRow(Placer& p, float x0, float y, int n, float length, float tilt)
{
    for (int i = 0; i < n; ++i)
        p.Add(MakeStraightBrick(x0 + i * (length + kMinGap + 10), y, length, 90 + tilt).get());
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

// ---- the recipe

uint32_t ShapeColour(const LevelPlan& plan, int n)
{
    const uint32_t colours[] = {0x5B6C8F, 0x7A5C8E, 0x4E8A7A, 0x8E6C4E};
    return colours[(plan.mStage + n + 4) % 4];
}

// Pegs along an arc, about spacing apart.
void ArcSpaced(Placer& p, float cx, float cy, float r, float fromDeg, float toDeg, float spacing)
{
    const float length = float(std::abs(toDeg - fromDeg) * kPi / 180 * r);
    Arc(p, cx, cy, r, fromDeg, toDeg, std::max(2, int(length / spacing) + 1));
}

// One of the peg layouts, placed and sized by the dice, its pegs about spacing apart.
void Layout(Placer& p, Dice& dice, int layout, float spacing)
{
    const float mid = kFieldWidth / 2 + dice.Between(-30, 30);
    const float top = dice.Between(120, 160);
    switch (layout)
    {
    case 0: // stacked arches
    {
        const float bend = dice.Between(0.8f, 1.2f);
        for (int i = 0; i < 3; ++i)
            ArcSpaced(p, mid, top + 20 + 105 * i, (230.0f - 25 * i) * bend, 20 + 8 * i, 160 - 8 * i, spacing);
        break;
    }
    case 1: // a spiral with waves at the sides
    {
        const float turns = dice.Between(1.3f, 2.0f);
        Spiral(p, mid, 270, 30, 175, turns, int(turns * 2 * kPi * 100 / spacing), dice.Between(0, 6));
        Wave(p, kLeft + 10, 170, 420, 25, 1, int(160 / spacing) + 2, 0);
        Wave(p, kRight - 170, kRight - 10, 420, 25, 1, int(160 / spacing) + 2, 3);
        break;
    }
    case 2: // rings within rings
    {
        // The outer ring whole between the launcher's room and the field's bottom: as large as
        // the dice have it where it fits, lowered as far as it must.
        const float highest = kLauncherY + LauncherReach() + kLauncherMargin + kPegRadius;
        const float lowest = kUsableBottom - kPegRadius;
        const float outer = std::min(dice.Between(140, 170), (lowest - highest) / 2);
        const float cy = std::clamp(highest + outer, 270.0f, lowest - outer);
        for (float r = outer; r > 50; r -= dice.Between(55, 75))
            ArcSpaced(p, mid, cy, r, 0, 360 - float(spacing / r * 180 / kPi), spacing);
        ArcSpaced(p, mid, cy, outer + 60, 200, 340, spacing);
        break;
    }
    case 3: // waves
    {
        const float amp = dice.Between(12, 30);
        const float periods = dice.Between(1, 2.5f);
        for (float y = top; y < 450; y += spacing * 1.9f)
            Wave(p, kLeft + 20, kRight - 20, y, amp, periods, int((kRight - kLeft) / spacing), y / 40);
        break;
    }
    case 4: // a staggered lattice
        Lattice(p, dice.Between(50, 80), top, int(540 / (spacing * 1.4f)), int(300 / (spacing * 1.3f)),
                spacing * 1.4f, spacing * 1.3f, true);
        break;
    case 5: // petals round a middle ring
    {
        const int petals = 5 + dice.Below(3);
        ArcSpaced(p, mid, 270, 60, 0, 330, spacing);
        for (int k = 0; k < petals; ++k)
        {
            const double a = k * 2 * kPi / petals + dice.Between(0, 0.3f);
            const float deg = float(a * 180 / kPi);
            ArcSpaced(p, float(mid + 150 * std::cos(a)), float(270 + 125 * std::sin(a)), 55, deg - 80,
                      deg + 80, spacing);
        }
        break;
    }
    case 6: // a funnel over a lattice
    {
        const float neck = dice.Between(30, 60);
        const int n = int(330 / spacing);
        Row(p, kLeft + 20, top, mid - neck, 310, n);
        Row(p, kRight - 20, top, mid + neck, 310, n);
        Lattice(p, 80, 355, int(500 / (spacing * 1.4f)), 3, spacing * 1.4f, 42, true);
        break;
    }
    case 7: // columns of waves
    {
        const int columns = 5 + dice.Below(2);
        const float swing = dice.Between(12, 26);
        for (int c = 0; c < columns; ++c)
        {
            const float x = 70.0f + c * (510.0f / (columns - 1));
            for (float y = top; y < 460; y += spacing * 1.2f)
                p.Add(MakePeg(x + swing * float(std::sin(y / 50 + c)), y).get());
        }
        break;
    }
    case 8: // diamonds
        for (int d = 0; d < 3; ++d)
        {
            const float cx = 150.0f + 175 * d, cy = (d == 1 ? 230.0f : 300.0f) + dice.Between(-20, 20);
            const int side = std::max(3, int(120 / spacing));
            for (int i = 0; i < side; ++i)
            {
                const float t = 80.0f * i / (side - 1);
                Row(p, cx - 80 + t, cy - t, cx + t, cy + 80 - t, side);
            }
        }
        break;
    default: // crescents
    {
        const float r = dice.Between(120, 150);
        ArcSpaced(p, 190, 270, r, 100, 260, spacing);
        ArcSpaced(p, 460, 270, r, -80, 80, spacing);
        ArcSpaced(p, mid, 190, 90, 30, 150, spacing);
        ArcSpaced(p, mid, 380, 70, 200, 340, spacing);
        break;
    }
    }
}

void MovingParts(Placer& p, Dice& dice, const LevelPlan& plan)
{
    const int d = plan.mDifficulty;
    const int count = std::min(1 + (d - 3) / 3, 3);
    for (int i = 0; i < count; ++i)
    {
        const float x = dice.Between(150, 500);
        const float y = dice.Between(170, 380);
        const NamedShape* named = NamedShapeOf(plan);
        const int kind = i == 0 && named != nullptr && named->mMover >= 0
                             ? named->mMover
                             : (plan.mIndex + i + plan.mStage) % (d >= 5 ? 5 : 4);
        const int time = 700 - 30 * std::min(d, 12) + 50 * dice.Below(4);
        switch (kind)
        {
        case 0:
        {
            // The draws in a fixed order (an argument list's is the compiler's choice): the last
            // argument's first, the order the levels were made in.
            const bool clockwise = dice.Below(2) != 0;
            const int n = 6 + dice.Below(4);
            Orbit(p, x, y, dice.Between(50, 90), n, time, clockwise);
            break;
        }
        case 1:
            Spinner(p, dice, x, y, dice.Between(28, 45), time / 2, ShapeColour(plan, i));
            break;
        case 2:
        {
            const bool vertical = dice.Below(3) == 0;
            const int reach = int(dice.Between(40, 90));
            Slider(p, x, y, dice.Between(50, 80), reach, time, vertical, ShapeColour(plan, i));
            break;
        }
        case 3:
            Pendulum(p, x, y - 60, 4, 32, dice.Between(0.4f, 0.8f), time / 2);
            break;
        default:
        {
            // A brick arc rocking about its centre.
            SmartPtr<Brick> brick = MakeCurvedBrick(x, y, 60, 90, 100, 16);
            Ride(brick.get(), VezeVector2(x, y), {9, 0, time / 2, 0, 0, 0.6f});
            p.Add(brick.get());
            break;
        }
        }
    }
}

void Bricks(Placer& p, Dice& dice, const LevelPlan& plan)
{
    const float mid = kFieldWidth / 2;
    const NamedShape* named = NamedShapeOf(plan);
    switch (named != nullptr && named->mBricks >= 0 ? named->mBricks : (plan.mIndex + plan.mStage) % 3)
    {
    case 0:
        BrickArc(p, mid, 300, 190, 200, 340, 5);
        break;
    case 1:
        BrickRow(p, 120, 440, 5, 60, dice.Between(-10, 10));
        break;
    default:
        BrickArc(p, 170, 250, 90, 0, 360, 4);
        BrickArc(p, 480, 250, 90, 0, 360, 4);
        break;
    }
}

void Obstacles(Placer& p, Dice& dice, const LevelPlan& plan)
{
    const int count = std::min(plan.mDifficulty - 1, 4);
    for (int i = 0; i < count; ++i)
    {
        const float x = dice.Between(kLeft + 40, kRight - 40);
        const float y = dice.Between(150, 440);
        if (dice.Below(2) == 0)
        {
            // The draws last argument first, as in MovingParts.
            const float angle = dice.Between(0, 3);
            const float radius = dice.Between(14, 24);
            p.Add(MakeRegularPoly(x, y, 3 + dice.Below(4), radius, angle, ShapeColour(plan, i), 0xFFFFFF)
                      .get());
        }
        else
            p.Add(MakeBox(x, y, dice.Between(30, 70), 12, ShapeColour(plan, i), 0xFFFFFF).get());
    }
}

// The name the throw of the dice is made from: a level's variant is another throw of the same
// recipe (the one the computer opponent wins).
std::string KeyOf(const LevelPlan& plan)
{
    return plan.mVariant == 0 ? plan.mName : plan.mName + "/" + std::to_string(plan.mVariant);
}

} // namespace

int MainLayout(const LevelPlan& plan)
{
    const NamedShape* named = NamedShapeOf(plan);
    if (named != nullptr && named->mLayout >= 0)
        return named->mLayout;
    return static_cast<int>(SeedOf(KeyOf(plan) + "#") % 10);
}

ObjectVec DesignLevel(const LevelPlan& plan)
{
    const std::string key = KeyOf(plan);
    Dice dice(SeedOf(key));
    Placer p;
    const int d = plan.mDifficulty;
    // Few round pegs close together: nearly every peg is a goal peg and a shot through a cluster
    // lights several, which the computer opponent needs to clear a level within its balls. The
    // stages grow harder through what stands in the way: obstacles, movers, bricks.
    p.mPegCap = 32;
    if (d >= 3)
        MovingParts(p, dice, plan);
    if (d >= 5)
        Bricks(p, dice, plan);
    if (d >= 2)
        Obstacles(p, dice, plan);
    // Two layouts a level: a main one and a second one that fills what the first leaves open
    // while the cap allows.
    const int first = MainLayout(plan);
    const float spacing = 25;
    Layout(p, dice, first, spacing);
    if (d < 7 || dice.Below(2) == 0)
        Layout(p, dice, (first + 3 + dice.Below(6)) % 10, spacing * 1.15f);
    // Enough round pegs for the goal, score and power pegs: a loose lattice fills the gaps.
    for (int pass = 0; pass < 3 && p.mRoundPegs < 34; ++pass)
        Lattice(p, 50.0f + 13 * pass, 120.0f + 9 * pass, 12, 8, 50, 46, pass % 2 == 0);
    if (d >= 6)
    {
        Sparkles(p, 70, 100, plan.mAccent);
        Sparkles(p, kFieldWidth - 70, 100, plan.mAccent);
    }
    return p.mObjects;
}

} // namespace Veze::Levels
