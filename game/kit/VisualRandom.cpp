// The visual random numbers over the system's random().
#include "game/kit/VisualRandom.h"

#include <cstdlib>

namespace Veze
{

long VisualRandom()
{
    return random();
}

void SeedVisualRandom(unsigned seed)
{
    srandom(seed);
}

} // namespace Veze
