// Point values of the style shots.
#include "game/data/StyleShot.h"

namespace Veze
{

namespace
{

// Looks up the points of a style shot in a table with one row per StyleShot value, the first
// number for single play and the second for duels.
struct StyleShotPoints
{
    int mSingle;
    int mDuel;
};

// Rows follow the enum order: row 0 is STYLESHOT_LONGSHOT, worth 25000 in single play and 5000 in
// a duel.
constexpr StyleShotPoints kStyleShotPoints[NUM_STYLESHOTS] = {
    {25000, 5000}, {25000, 5000}, {50000, 5000},   {50000, 5000},  {50000, 5000}, {25000, 5000},
    {10000, 2500}, {25000, 5000}, {100000, 10000}, {5000, 2500},   {25000, 2500}, {25000, 5000},
    {25000, 2500}, {25000, 5000}, {100000, 10000}, {50000, 10000}, {10000, 5000}, {0, 2500},
    {0, 2500},     {0, 2500},     {10000, 5000},   {25000, 10000}, {25000, 5000}, {25000, 5000},
};

} // namespace

int GetStyleShotScore(StyleShot shot, bool duel, int)
{
    const int index = static_cast<int>(shot);
    if (index < 0 || index >= NUM_STYLESHOTS)
        return 0;
    return duel ? kStyleShotPoints[index].mDuel : kStyleShotPoints[index].mSingle;
}

} // namespace Veze
