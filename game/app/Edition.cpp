// The edition in play.
#include "game/app/Edition.h"

namespace Veze
{

int gGameLevelPack = 0;

} // namespace Veze
