// Where a level's objects are and whether they keep apart: the outline of a board object at a
// tick of its movement path, the clearance between two objects over their movements, and
// whether an object stays inside the part of the play field a level may use. The level
// designer places objects with it and the level checks test every level with it.
#pragma once

#include "framework/graphics/VezeVector.h"

#include <vector>

namespace Veze
{
class PhysObj;
}

namespace Veze::Levels
{

// Two objects closer than this could hold the ball (12 units across) between them.
inline constexpr float kMinGap = 14;

// The part of the field a level's objects may use: clear of the launcher above and of the
// bucket, the pyramid and the flippers below.
inline constexpr float kUsableTop = 80;
inline constexpr float kUsableBottom = 470;

// The outline of an object at one moment: a circle, or a chain of segments (closed for a
// polygon).
struct Outline
{
    bool mCircle = false;
    VezeVector2 mCentre;
    float mRadius = 0;
    std::vector<VezeVector2> mPoints; // closed chains repeat the first point at the end
    VezeVector2 mMin, mMax;
};

// Sets the outline's box from its circle or its points.
void FitBox(Outline* out);

// The object's outline mFrames ticks after the level starts; false for an object the ball
// does not touch (holes, emitters, pictures).
bool OutlineAt(const PhysObj& obj, int frame, Outline* out);

// The shape of any object FRAME ticks after the level starts: its outline, or for an object the
// ball does not touch (a hole, an emitter, a picture) the box it stands in.
void ShapeAt(const PhysObj& obj, int frame, Outline* out);

// The least distance between two outlines; negative when they overlap.
float Clearance(const Outline& a, const Outline& b);

// The least clearance between the object's shape over its movement (sampled along its path) and
// outlines that stand still. Outlines whose boxes lie at least enough away from the object's are
// not measured: their box distance counts.
float ClearanceFromFixed(const PhysObj& obj, const std::vector<Outline>& fixed, float enough);

// An axis-aligned box.
struct Box
{
    VezeVector2 mMin, mMax;
};

// The box the object sweeps over its movement (its own box when it stands still).
Box SweptBox(const PhysObj& obj);

// The distance between two boxes; negative when they touch or overlap.
float BoxGap(const Box& a, const Box& b);

// True when the object moves (a path that changes its place or turn).
bool Moves(const PhysObj& obj);

// The least clearance between two objects over their movements: sampled along the path when
// one of them moves or both move together; the distance between their swept boxes when both
// move on different paths. The boxes are the objects' swept boxes.
float PairClearance(const PhysObj& a, const PhysObj& b, const Box& boxA, const Box& boxB);

} // namespace Veze::Levels
