// Builders of the board objects a level is made of: pegs, straight and curved bricks, polygons,
// holes and lines, and the movement paths that carry them. Every builder returns a finished
// object in play-area coordinates (650 by 560 units, the launcher at (325, 30)), ready for the
// board objects' own records.
#pragma once

#include "framework/data/RefCount.h"
#include "game/board/PhysObj.h"

#include <vector>

namespace Veze
{
class Ball;
class Brick;
class Hole;
class Line;
class Poly;
} // namespace Veze

namespace Veze::Levels
{

using ObjectVec = std::vector<SmartPtr<PhysObj>>;

// The play area and the parts of it a level keeps clear.
inline constexpr float kFieldWidth = 650;
inline constexpr float kFieldHeight = 560;
inline constexpr float kPegRadius = 10;
inline constexpr float kBallRadius = 6;

// A round peg (a zid) at (x, y).
SmartPtr<Ball> MakePeg(float x, float y, float radius = kPegRadius);
// A brick zid: a piece of a ring about (cx, cy) from radius r outwards, centred on angle (degrees,
// 0 to the right, growing counter-clockwise), sweep degrees wide and width units thick.
SmartPtr<Brick> MakeCurvedBrick(float cx, float cy, float r, float angle, float sweep, float width = 18);
// A straight brick zid centred on (x, y), length long, standing upright at angle 0 and turned
// counter-clockwise by angle degrees.
SmartPtr<Brick> MakeStraightBrick(float x, float y, float length, float angle, float width = 16);
// A solid polygon about (x, y) from points relative to it (any winding).
SmartPtr<Poly> MakePoly(float x, float y, const std::vector<VezeVector2>& points, uint32_t fill,
                        uint32_t outline);
// A regular polygon of n corners with the given outer radius, turned by angle radians.
SmartPtr<Poly> MakeRegularPoly(float x, float y, int n, float radius, float angle, uint32_t fill,
                               uint32_t outline);
// A rectangle centred on (x, y).
SmartPtr<Poly> MakeBox(float x, float y, float w, float h, uint32_t fill, uint32_t outline);
SmartPtr<Hole> MakeHole(float x, float y, int w, int h, int score);
SmartPtr<Line> MakeLine(float x1, float y1, float x2, float y2);

// The settings of a movement path (see Mover for the kinds).
struct Path
{
    int mType = 0;
    int mRadius = 0;
    int mTime = 200;
    float mPhase = 0;
    int mRadius2 = 0;
    float mMaxAngle = 0;
};

// Attaches a path about centre to the object and puts the object where the path has it when the
// level starts.
Mover* Ride(PhysObj* obj, const VezeVector2& centre, const Path& path);

} // namespace Veze::Levels
