// Stand-in for the extreme-fever banner's kind update, which runs also during the banner's start
// delay: it does nothing until the banner itself is built; replace this file then.
#include "game/effects/Effect.h"

namespace Veze
{

void Effect::UpdateExtremeFever() {}

} // namespace Veze
