// What the application's questions and its restore at start ask of the board: a challenge played
// again from its first level, and a resumed board dressed in the current character's colours.
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"

namespace Veze
{

void Board::RestartChallenge()
{
    // First the live game back: ending a replay later would put its challenge level back.
    EndInstantReplay();
    // The next reset counts as the challenge's first play, which takes its starting values.
    mChallengeLevel = 0;
    mLevelAttempts = 0;
    mKeepChallengeLevel = false;
}

void Board::UseCharacterColors()
{
    mUseCharacterColor = true;
    mInterfaceMgr->UpdateInterfaceColor();
}

} // namespace Veze
