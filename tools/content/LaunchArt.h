// The launch picture, "Default-Portrait~ipad.png" at the bundle's top: what the window shows
// from its first moment while the game loads.
#pragma once

#include <string>

namespace Veze::Content
{

// Writes the picture to the path; false when it cannot be written.
bool WriteLaunchPicture(const std::string& path);

} // namespace Veze::Content
