// The display height that board drawing scales by.
#include "game/kit/GameUtil.h"

namespace Veze
{

int gPhysicalDisplayHeight = 0;

} // namespace Veze
