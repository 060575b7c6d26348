// The names of the powers and of the style shots, indexed by their values; the catalogues read
// powers and style shots by these names.
#pragma once

#include "game/data/PowerupType.h"
#include "game/data/StyleShot.h"

namespace Veze
{

extern const wchar_t* const powerup_names[NUM_POWERUPS];
extern const wchar_t* const styleshot_names[NUM_STYLESHOTS];

} // namespace Veze
