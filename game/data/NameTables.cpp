// The name tables of the powers and the style shots.
#include "game/data/NameTables.h"

namespace Veze
{

// Holds the names of the powers and the style shots as two tables indexed by number, so the
// position of an entry is its meaning.
const wchar_t* const powerup_names[NUM_POWERUPS] = {
    L"None",       L"Guide",      L"Flippers", L"Multiball",    L"Pyramid",
    L"SpaceBlast", L"SpookyBall", L"ZenBall",  L"ShotExtender", L"FlowerPower",
    L"Nudge",      L"TimeBomb",   L"Fireball", L"LuckySpin",    L"Chainlightning"};

// Keep one name per style shot, in the order of the counters: a missing last name would still
// compile and leave a null pointer there.
const wchar_t* const styleshot_names[NUM_STYLESHOTS] = {
    L"LongShot",         L"FlipperManiac",  L"ExtremeSlide", L"OrangeAttack",   L"CoolClear",
    L"MultiballMadness", L"HatTrick",       L"HotStuff",     L"FreeballFrenzy", L"SkillShot",
    L"DoublePowerup",    L"BucketFever",    L"LuckyBounce",  L"MadSkills",      L"CrazyMadSkills",
    L"ExtraLongShot",    L"PyramidShot",    L"DuelShot",     L"DuelShotBonus",  L"MegaShot",
    L"PyramidEyeShot",   L"DoubleLongShot", L"WallShot",     L"ShockItToMe"};

} // namespace Veze
