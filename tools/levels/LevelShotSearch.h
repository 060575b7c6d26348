// The shot search the level check plays with. ShotSearch is the seam: the check asks it for
// the angle of every shot. AngleSweepSearch stands in until the computer opponent's own search
// takes its place: it fires real shots at a sweep of launcher angles through the real board
// and rules on fresh copies of the board, and picks the angle that lit the most goal pegs.
#pragma once

#include <string>
#include <vector>

namespace Veze
{
class Board;
class DaraduvovApp;
} // namespace Veze

namespace Veze::Levels
{

class ShotSearch
{
public:
    virtual ~ShotSearch() = default;
    // The launcher angle in radians for the next shot on the board, which waits to aim.
    virtual float PickAngle(Board& board) = 0;
};

class AngleSweepSearch : public ShotSearch
{
public:
    // Copies of the board are written into scratchFolder; candidates angles are tried per shot.
    AngleSweepSearch(DaraduvovApp* app, std::string scratchFolder, int candidates);
    float PickAngle(Board& board) override;

private:
    // What a shot at the angle does on a fresh board loaded from the file.
    int TryShot(const std::string& path, float angle);

    DaraduvovApp* mApp;
    std::string mScratch;
    int mCandidates;
    std::vector<int> mBaseFrames; // movement frames of the base level's objects on the board
};

struct PlayResult
{
    bool mLoaded = false;
    bool mWon = false;
    int mShots = 0;
    int mScore = 0;
    int mBallsLeft = 0;
    int mPegs = 0;   // zids at the start
    int mBricks = 0; // of which bricks
    int mMoving = 0; // level objects on a movement path
    int mEmitters = 0;
};

// Plays the level file from its first shot to its end with the search choosing every shot.
PlayResult PlayLevel(DaraduvovApp* app, const std::string& levelPath, ShotSearch& search);

} // namespace Veze::Levels
