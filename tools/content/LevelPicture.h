// A picture of one level for reviewing designs: the level loaded on the real board with the
// game's pictures and its start played as the game plays it, so that its zids stand in place in
// the colours the load's draw gave them (the draw of the level check's first play), drawn by the
// board's own drawing on the headless host as the first aim waits.
#pragma once

#include <string>

namespace Veze::Levels
{

// Draws the level NAME of the bundle folder (ending in "/") into a 1024 x 768 PNG file. False
// with the reason in error.
bool DrawLevelPicture(const std::string& bundle, const std::string& name, const std::string& pngPath,
                      std::string* error);

// Draws every level in play of the bundle folder, each as DrawLevelPicture draws it, onto one
// PNG sheet under its display name: a stage a row in catalogue order, the hidden levels in the
// last. False with the reason in error.
bool DrawLevelSheet(const std::string& bundle, const std::string& sheetPath, std::string* error);

} // namespace Veze::Levels
