// The mode of a game, shared by the board, the application, the dialogs and the player record.
#pragma once

namespace Veze
{

enum GameMode
{
    GAMEMODE_NONE = 0,
    GAMEMODE_ADVENTURE = 1,
    GAMEMODE_QUICKPLAY = 2,
    GAMEMODE_DUEL = 3,
    GAMEMODE_CHALLENGE = 4,
    GAMEMODE_REPLAY = 5,
    GAMEMODE_SCREENSAVER = 6,
    GAMEMODE_ADVENTURE_VOVOZE = 8,
};

} // namespace Veze
