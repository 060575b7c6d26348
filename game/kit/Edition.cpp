// The edition in play.
#include "game/kit/Edition.h"

namespace Veze
{

int gGameLevelPack = 0;

} // namespace Veze
