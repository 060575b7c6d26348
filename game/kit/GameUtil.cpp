// The display height that board drawing scales by.
#include "game/kit/GameUtil.h"

namespace Veze
{

// The application's constructor sets the height of its layout (768).
int gPhysicalDisplayHeight = 320;

} // namespace Veze
