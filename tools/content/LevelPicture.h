// A picture of one level for reviewing designs: the level loaded on the real board with the
// game's pictures, its pegs in place, drawn by the board's own drawing on the headless host.
#pragma once

#include <string>

namespace Veze::Levels
{

// Draws the level NAME of the bundle folder (ending in "/") into a 1024 x 768 PNG file. False
// with the reason in error.
bool DrawLevelPicture(const std::string& bundle, const std::string& name, const std::string& pngPath,
                      std::string* error);

} // namespace Veze::Levels
