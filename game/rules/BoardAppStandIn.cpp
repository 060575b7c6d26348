// Stand-in for the application's level position operations (see the header).
#include "game/rules/BoardAppStandIn.h"

#include "game/app/DaraduvovApp.h"

namespace Veze
{

LevelInfo* GetCurLevelInfo(DaraduvovApp* app)
{
    return app != nullptr ? app->GetCurLevelInfo() : nullptr;
}

void IncLevel(DaraduvovApp* app, int n)
{
    if (app != nullptr)
        app->IncLevel(n);
}

int GetMaxUnlockedCharacter(const DaraduvovApp*)
{
    return 20;
}

} // namespace Veze
