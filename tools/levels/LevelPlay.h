// A level played by the game's computer opponent: the board and rules of the game, with the
// opponent's own shot search choosing every shot for player 0.
#pragma once

#include <cstdint>
#include <string>

namespace Veze
{
class DaraduvovApp;
} // namespace Veze

namespace Veze::Levels
{

// How the computer plays a level. The shot search draws from the game's one random generator;
// it is seeded with mSeed when the level starts, so the same settings play the same game.
struct PlaySettings
{
    int mSkill = 10; // the opponent's best skill
    uint32_t mSeed = 1;
};

struct PlayResult
{
    bool mLoaded = false;
    bool mWon = false;
    int mShots = 0;
    int mScore = 0;
    int mBallsLeft = 0;
    int mGoalsLeft = 0;  // goal pegs still standing at the end
    int mLongestDry = 0; // the most shots in a row that scored nothing
    int mPegs = 0;       // zids at the start
    int mBricks = 0;     // of which bricks
    int mMoving = 0;     // level objects on a movement path
    int mEmitters = 0;
};

// Plays the level file from its first shot to its end, the computer taking every shot with the
// balls the rules give.
PlayResult PlayLevel(DaraduvovApp* app, const std::string& levelPath, const PlaySettings& settings);

} // namespace Veze::Levels
