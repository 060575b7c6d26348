// Where the player stands in the game: the mode, stage and level in play, the challenge, the
// furthest place reached this run, where a saved game resumes, the duel's tallies and where the
// pickers' grids stood. The application holds one and hands it out by reference to the pages,
// dialogs and rules that read or move it.
#pragma once

#include "game/data/GameMode.h"
#include "game/data/GameStats.h"

namespace Veze
{

class PlayerInfo;

struct GamePosition
{
    // The current player, owned by the profile manager; null until one is chosen.
    PlayerInfo* mCurPlayer = nullptr;
    GameMode mGameMode = GAMEMODE_NONE;
    int mCurStage = 0;
    int mCurLevel = 0;
    int mCurTrophyId = 0;
    int mMaxStage = 1;
    int mMaxLevel = 5;
    int mRestoreLocation = 0;
    GameMode mRestoreGameMode = GAMEMODE_NONE;
    int mRestoreLevelPack = 0;

    // The duel tallies.
    int mTwoPlayerWins[2] = {};
    int mTwoPlayerFevers[2] = {};
    int mTwoPlayerPoints[2] = {};
    int mTwoPlayerWinner = 0;
    int mTwoPlayerWinStreak = 0;
    GameStats mTwoPlayerStats[2];

    // Where the level picker's grid was when a level started, and the challenge picker's grid's y.
    int mLevelScreenPosX = 0;
    int mLevelScreenPosY = 0;
    int mTrophyScreenPosY = 0;
};

} // namespace Veze
