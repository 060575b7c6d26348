// The level designer: composes a level from our patterns (arcs, spirals, rings, waves,
// lattices, orbits, pendulums, turning and sliding shapes, brick arcs and emitters), more
// varied and more demanding as the difficulty rises, keeping every object clear of the others
// and inside the usable field.
#pragma once

#include "tools/levels/LevelObjects.h"

#include <cstdint>

namespace Veze::Levels
{

struct LevelPlan;

// The objects of the level; the same plan always gives the same objects.
ObjectVec DesignLevel(const LevelPlan& plan);

// Which of the designer's shapes is the level's main one: the one its name promises, else one that
// its name picks among the shapes that promise nothing.
int MainLayout(const LevelPlan& plan);

// How many main shapes the designer draws, and the name of each (for the tests' messages).
int MainShapes();
const char* MainShapeName(int shape);
// The main shape SHAPE drawn alone on an empty board, from the throw of the dice SEED: what the
// shape detectors of the tests must tell from one another.
ObjectVec DrawMainShape(int shape, uint32_t seed);

// How many moving parts (an orbit, a pendulum, a turning, sliding or rocking shape) the level's
// stage gives it, those of its name's shape among them.
int MovingPartsOf(const LevelPlan& plan);

// The group of bricks the designer gives a level, beside its name's shape and its moving parts.
enum BrickGroup
{
    kNoBricks,
    kBrickArc,   // five curved bricks along one arc
    kBrickRow,   // five straight bricks in a row
    kBrickRings, // two rings, each of four curved bricks
};
BrickGroup BrickGroupOf(const LevelPlan& plan);

} // namespace Veze::Levels
