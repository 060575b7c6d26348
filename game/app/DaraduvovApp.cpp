// The game's application object.
#include "game/app/DaraduvovApp.h"

#include "game/data/PlayerInfo.h"

namespace Veze
{

int DaraduvovApp::mGameLevelPack = 0;

int DaraduvovApp::GetMaxLevel()
{
    return mPlayerInfo != nullptr ? mPlayerInfo->GetMaxLevel() : 0;
}

bool DaraduvovApp::OnMaxLevel()
{
    return mPlayerInfo != nullptr && mCurStage * 5 + mCurLevel == GetMaxLevel();
}

} // namespace Veze
