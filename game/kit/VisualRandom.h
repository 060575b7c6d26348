// The random numbers of purely visual choices (spark spawning and angles, crackle colours, area
// particles, jitter in drawing): the system's random() behind one seedable call, so that these
// choices never consume the game's generator (Rand) and a replay draws the same game whatever
// they show.
#pragma once

namespace Veze
{

// A uniform number 0 to 2147483647.
long VisualRandom();
void SeedVisualRandom(unsigned seed);

} // namespace Veze
