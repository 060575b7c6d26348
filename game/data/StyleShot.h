// The 24 style shots the rules recognise, and the points each one is worth.
#pragma once

namespace Veze
{

// Of a fixed type, so that any number is a value of it (the points refuse one out of range).
enum StyleShot : int
{
    STYLESHOT_LONGSHOT = 0,
    STYLESHOT_FLIPPERMANIAC,
    STYLESHOT_EXTREMESLIDE,
    STYLESHOT_ORANGEATTACK,
    STYLESHOT_COOLCLEAR,
    STYLESHOT_MULTIBALLMADNESS,
    STYLESHOT_HATTRICK,
    STYLESHOT_HOTSTUFF,
    STYLESHOT_FREEBALLFRENZY,
    STYLESHOT_SKILLSHOT,
    STYLESHOT_DOUBLEPOWERUP,
    STYLESHOT_BUCKETFEVER,
    STYLESHOT_LUCKYBOUNCE,
    STYLESHOT_MADSKILLS,
    STYLESHOT_CRAZYMADSKILLS,
    STYLESHOT_EXTRALONGSHOT,
    STYLESHOT_PYRAMIDSHOT,
    STYLESHOT_DUELSHOT,
    STYLESHOT_DUELSHOTBONUS,
    STYLESHOT_MEGASHOT,
    STYLESHOT_PYRAMIDEYESHOT,
    STYLESHOT_DOUBLELONGSHOT,
    STYLESHOT_WALLSHOT,
    STYLESHOT_SHOCKITTOME,
    NUM_STYLESHOTS
};

// The points of a style shot in single play or in a duel; 0 for a value outside the table.
// The last argument has no effect.
int GetStyleShotScore(StyleShot shot, bool duel, int);

} // namespace Veze
