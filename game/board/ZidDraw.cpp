// The light layer of a zid (glow, flash pulse, flower bloom and sparks), drawn over the board by
// the zid drawing.
#include "game/board/ZidInfo.h"

namespace Veze
{

void ZidInfo::DrawLight(PhysObj*, Graphics*) {}

} // namespace Veze
