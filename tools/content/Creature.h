// The eleven characters drawn as friendly creatures of the game's own design: each has its own
// body shape and colour, two big eyes (one for the one-eyed ones) and a small smile. The same
// drawing serves the portraits, the character-select pictures and the catalogue's strips.
#pragma once

#include <cairo.h>

namespace Veze::Content
{

struct CreatureEyes
{
    int mCount = 2;
    double mX[2] = {0, 0};
    double mY[2] = {0, 0};
    double mRadius = 0; // eye-white radius
};

// How far a creature drawn at (cx, cy) with SIZE reaches, its shadow left out: its antennae, horns
// and sparks rise at most kCreatureTop * SIZE above cy, its body ends kCreatureBottom * SIZE below,
// and nothing of it goes further than kCreatureHalfWidth * SIZE to either side.
constexpr double kCreatureTop = 0.55;
constexpr double kCreatureBottom = 0.5;
constexpr double kCreatureHalfWidth = 0.5;

// Where the eyes lie for a creature drawn at (cx, cy) with the given size and turn (-1 looking
// left .. 1 looking right).
CreatureEyes EyesOf(int index, double cx, double cy, double size, double turn);

// The smile: an arc about (mX, mY) of mRadius from mFrom to mTo (radians, clockwise on the
// picture from the right), stroked mWidth wide with round caps.
struct CreatureSmile
{
    double mX = 0;
    double mY = 0;
    double mRadius = 0;
    double mFrom = 0;
    double mTo = 0;
    double mWidth = 0;
};
CreatureSmile SmileOf(double cx, double cy, double size, double turn);

// The box round a creature's face: its eyes with their rims, and its smile.
struct CreatureFace
{
    double mLeft = 0;
    double mTop = 0;
    double mRight = 0;
    double mBottom = 0;
};
CreatureFace FaceOf(int index, double cx, double cy, double size, double turn);

// The width of the eyes' rims.
double EyeRimWidth(double size);

// Draws the creature; with pupils the pupils look a little toward the turn, else the eye
// whites stay empty (the portrait draws its pupils itself).
void DrawCreature(cairo_t* cr, int index, double cx, double cy, double size, double turn, bool pupils);
// The same without its shadow, for a picture that sets it on ground of its own.
void DrawCreatureWithoutShadow(cairo_t* cr, int index, double cx, double cy, double size, double turn,
                               bool pupils);

} // namespace Veze::Content
