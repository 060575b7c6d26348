// The room a level leaves the launcher at the top of the play field: the launcher's own triangle,
// the ball it holds at its muzzle (a fireball, the largest) and the head the board draws over it (a
// round head with the muzzle below it, in any of its poses), turned through every aim the player
// and the computer opponent can give it. The designer keeps every object of a level at least
// kLauncherMargin from it, and the level checks test every level with it.
#pragma once

#include "tools/levels/LevelGeometry.h"
#include "tools/levels/LevelObjects.h"

#include <vector>

namespace Veze
{
class PhysObj;
}

namespace Veze::Levels
{

// Where the launcher turns, in play-area units: the board puts it at (400, 70) of its 800 x 600
// units, with the play area's corner at (75, 40) (Board.cpp).
inline constexpr float kLauncherX = kFieldWidth / 2;
inline constexpr float kLauncherY = 30;

// The room every object leaves the launcher: the gap objects leave each other, wide enough for a
// ball to pass. So every object is seen whole beside the head at any aim, and the aim guide,
// which starts at the loaded ball, runs past the end of the drawn muzzle before anything can end
// it.
inline constexpr float kLauncherMargin = kMinGap;

// The aims the launcher turns through, as the launcher's own angle (radians, 0 to the right,
// counter-clockwise with y up): from mFirst counter-clockwise, through straight down, to mLast.
struct LauncherAims
{
    float mFirst = 0;
    float mLast = 0;
};
LauncherAims TheLauncherAims();

// The launcher's parts at one aim: the head's circle, the muzzle's bar (the reach of its three
// poses), the loaded fireball and the launcher's triangle.
std::vector<Outline> LauncherPartsAt(float aim);

// How far the launcher reaches from where it turns, at any aim.
float LauncherReach();

// The launcher's first stretch: the straight line along each aim from where the launcher turns
// until it lies kFirstStretchDepth below it or leaves the field at a side. Every shot starts along
// it, so a group of bricks lying across most of it would take the first touch of nearly every
// shot, a lid under the launcher.
inline constexpr float kFirstStretchDepth = 180;

// The part (0 to 1) of the launcher's aims, a degree apart, whose first stretch passes within a
// ball's radius of one of the objects as the level starts.
float FirstStretchCovered(const std::vector<const PhysObj*>& objects);

// The most of the aims a level's still bricks may cover so: about as much as one brick right
// under the launcher does, where a group of them lying across its axis covers half the aims.
inline constexpr float kMostFirstStretchCovered = 0.15f;

// The least distance between the object, over its movement, and the launcher at every aim (half
// a degree apart); negative when they overlap. Values of kLauncherMargin and more are only said
// to be at least that.
float LauncherClearance(const PhysObj& obj);

} // namespace Veze::Levels
