// The launcher's room: its parts at every aim, from the game's launcher and the room kept for
// the head picture.
#include "tools/levels/LevelLauncher.h"

#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaCommon.h"
#include "tools/levels/LauncherHeadArt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veze::Levels
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
// The aims measured, half a degree apart: the muzzle's far corner, 116 units out, moves 1 unit
// from one to the next, so a clearance measured between them is at most half a unit too large.
constexpr float kAimStep = static_cast<float>(kPi / 360);

// The head picture on the board. It is drawn in pixels of the layout (SCREEN_HEIGHT high), on
// which the board's 600 units of height are laid (CharacterMgr::DrawBack in CharacterLauncher.cpp:
// a board unit is gPhysicalDisplayHeight / 600 pixels); the middle of the pose drawn (its cel
// less the last row) lies CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + 1 pixels from where the launcher
// turns, toward its aim.
struct Head
{
    float mCentre = 0; // the head circle's middle, along the aim from the launcher's turning point
    float mRadius = 0;
    float mMuzzleFrom = 0; // the muzzle's bar: its ends along the aim, its half width
    float mMuzzleTo = 0;
    float mMuzzleHalfWidth = 0;
};

// The room the levels keep for the head picture, in fractions of a pose's cel as the picture's
// own proportions are (LauncherHeadArt.h): a disc a little above the cel's middle
// and a muzzle from just below it to near the cel's foot, pushed out by up to 0.06 of the cel.
// It is larger than the picture draws the head now (the picture's muzzle is shorter), so that a
// head redrawn inside it moves no level: every level is made and won with this room kept clear,
// and a test holds every drawn pixel of the picture inside it.
struct HeadRoom
{
    static constexpr double kHeadRise = 0.05;
    static constexpr double kHeadRadius = 0.32;
    static constexpr double kMuzzleHalfWidth = 0.12;
    static constexpr double kMuzzleTop = 0.05;
    static constexpr double kMuzzleLength = 0.42;
    static constexpr double kRecoilLeast = -0.08;
    static constexpr double kRecoilMost = 0.06;
};

Head MakeHead()
{
    using Room = HeadRoom;
    const double w = LauncherHeadArt::kCelSize;
    const double h = LauncherHeadArt::kCelSize;
    const double units = 600.0 / SCREEN_HEIGHT;
    // A row of the cel (pixels from its top) along the aim, in units.
    const auto along = [&](double row)
    { return static_cast<float>((row - (h - 1) / 2 + CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + 1) * units); };
    Head head;
    head.mCentre = along(h / 2 - h * Room::kHeadRise);
    head.mRadius = static_cast<float>(std::min(w, h) * Room::kHeadRadius * units);
    // The rows drawn of the cel: all but the last.
    head.mMuzzleFrom = along(std::max(0.0, h / 2 + h * (Room::kMuzzleTop + Room::kRecoilLeast)));
    head.mMuzzleTo =
        along(std::min(h - 1, h / 2 + h * (Room::kMuzzleTop + Room::kRecoilMost + Room::kMuzzleLength)));
    head.mMuzzleHalfWidth = static_cast<float>(w * Room::kMuzzleHalfWidth * units);
    return head;
}

Outline Circle(const VezeVector2& centre, float radius)
{
    Outline o;
    o.mCircle = true;
    o.mCentre = centre;
    o.mRadius = radius;
    FitBox(&o);
    return o;
}

Outline Polygon(std::vector<VezeVector2> points)
{
    Outline o;
    points.push_back(points.front());
    o.mPoints = std::move(points);
    FitBox(&o);
    return o;
}

// The parts at every aim measured, made once.
const std::vector<Outline>& PartsAtEveryAim()
{
    static const std::vector<Outline> parts = []
    {
        std::vector<Outline> all;
        const LauncherAims aims = TheLauncherAims();
        for (float aim = aims.mFirst; aim < aims.mLast + kAimStep / 2; aim += kAimStep)
            for (Outline& part : LauncherPartsAt(std::min(aim, aims.mLast)))
                all.push_back(std::move(part));
        return all;
    }();
    return parts;
}

} // namespace

LauncherAims TheLauncherAims()
{
    // The aim never points up more steeply than 90 - GetAngleConstraint() degrees above level
    // (LogicMgr::SetGunAngle, AIMgr::KeepAngleInRange).
    const float spare = 90 - GetAngleConstraint();
    return {DegToRad(180 - spare), DegToRad(360 + spare)};
}

std::vector<Outline> LauncherPartsAt(float aim)
{
    static const Head head = MakeHead();
    const VezeVector2 pivot(kLauncherX, kLauncherY);
    // The aim on the field (y down) and across it.
    const VezeVector2 dir(std::cos(aim), -std::sin(aim));
    const VezeVector2 side(-dir.y, dir.x);
    std::vector<Outline> parts;
    parts.push_back(Circle(pivot + dir * head.mCentre, head.mRadius));
    const VezeVector2 from = pivot + dir * head.mMuzzleFrom;
    const VezeVector2 to = pivot + dir * head.mMuzzleTo;
    const VezeVector2 across = side * head.mMuzzleHalfWidth;
    parts.push_back(Polygon({from - across, to - across, to + across, from + across}));

    // The launcher itself, holding the largest ball it loads.
    Gun gun(nullptr);
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetFireballRadius();
    gun.Reload(ball.get());
    gun.SetPos(pivot.x, pivot.y);
    gun.mAngle = aim;
    gun.CalcPoints();
    parts.push_back(Circle(VezeVector2(gun.mBallX, gun.mBallY), ball->mRadius));
    std::vector<VezeVector2> corners;
    for (const VezeVector2& corner : gun.mRotatedPoints)
        corners.push_back(pivot + corner);
    parts.push_back(Polygon(corners));
    return parts;
}

float LauncherReach()
{
    const VezeVector2 pivot(kLauncherX, kLauncherY);
    float reach = 0;
    for (const Outline& part : LauncherPartsAt(TheLauncherAims().mFirst))
    {
        if (part.mCircle)
            reach = std::max(reach, (part.mCentre - pivot).Magnitude() + part.mRadius);
        for (const VezeVector2& corner : part.mPoints)
            reach = std::max(reach, (corner - pivot).Magnitude());
    }
    return reach;
}

float FirstStretchCovered(const std::vector<const PhysObj*>& objects)
{
    std::vector<Outline> outlines;
    for (const PhysObj* obj : objects)
        if (Outline o; OutlineAt(*obj, 0, &o))
            outlines.push_back(std::move(o));
    const LauncherAims aims = TheLauncherAims();
    const VezeVector2 pivot(kLauncherX, kLauncherY);
    const int steps = static_cast<int>(std::lround((aims.mLast - aims.mFirst) / DegToRad(1)));
    int covered = 0;
    for (int i = 0; i <= steps; ++i)
    {
        const float aim =
            aims.mFirst + (aims.mLast - aims.mFirst) * static_cast<float>(i) / static_cast<float>(steps);
        const VezeVector2 dir(std::cos(aim), -std::sin(aim));
        // As far along the aim as the stretch goes: to its depth, or to the field's side.
        float length = dir.y > 0 ? kFirstStretchDepth / dir.y : std::numeric_limits<float>::max();
        if (dir.x > 0)
            length = std::min(length, (kFieldWidth - pivot.x) / dir.x);
        else if (dir.x < 0)
            length = std::min(length, -pivot.x / dir.x);
        Outline stretch;
        stretch.mPoints = {pivot, pivot + dir * length};
        FitBox(&stretch);
        covered += std::any_of(outlines.begin(), outlines.end(),
                               [&](const Outline& o) { return Clearance(stretch, o) < kBallRadius; });
    }
    return static_cast<float>(covered) / static_cast<float>(steps + 1);
}

float LauncherClearance(const PhysObj& obj)
{
    return ClearanceFromFixed(obj, PartsAtEveryAim(), kLauncherMargin);
}

} // namespace Veze::Levels
