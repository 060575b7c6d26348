// Stand-in for three operations of the application object that the play field needs and the
// screen flow brings: the current adventure level's catalogue entry, moving the adventure on,
// and the highest unlocked character. Free functions here, so that the screen flow's own
// DaraduvovApp members can replace them without touching the board's callers' logic.
#pragma once

namespace Veze
{

class DaraduvovApp;
class LevelInfo;

// The catalogue entry of the application's current stage and level, or null.
LevelInfo* GetCurLevelInfo(DaraduvovApp* app);
// Moves the adventure position on by N levels (five per stage, into the next stage past the
// last level) and raises the current player's furthest stage and level to it.
void IncLevel(DaraduvovApp* app, int n);
// Every character counts as unlocked.
int GetMaxUnlockedCharacter(const DaraduvovApp* app);

} // namespace Veze
