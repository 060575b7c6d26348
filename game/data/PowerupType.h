// The fifteen character powers, in the order of their names in powerup_names.
#pragma once

namespace Veze
{

enum PowerupType
{
    POWERUP_NONE = 0,
    POWERUP_GUIDE,
    POWERUP_FLIPPERS,
    POWERUP_MULTIBALL,
    POWERUP_PYRAMID,
    POWERUP_SPACEBLAST,
    POWERUP_SPOOKYBALL,
    POWERUP_ZENBALL,
    POWERUP_SHOTEXTENDER,
    POWERUP_FLOWERPOWER,
    POWERUP_NUDGE,
    POWERUP_TIMEBOMB,
    POWERUP_FIREBALL,
    POWERUP_LUCKYSPIN,
    POWERUP_CHAINLIGHTNING,
    NUM_POWERUPS
};

} // namespace Veze
