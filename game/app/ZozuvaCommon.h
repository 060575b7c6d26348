// Game helpers shared by the application, the screens and the player data.
#pragma once

namespace Veze
{

// The character of an adventure stage: pack 0 covers stages 0 to 10; pack 1 counts the second
// edition's stages from 0, clamped to 11; any other pack gives 0.
int GetCharacterForStage(int stage, int levelPack);

} // namespace Veze
