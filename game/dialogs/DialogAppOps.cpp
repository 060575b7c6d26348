// The application operations of the game dialogs.
#include "game/dialogs/DialogAppOps.h"

#include "framework/resources/ResourceManager.h"
#include "game/data/GameHost.h"
#include "game/kit/ResourceBinders.h"
#include "game/kit/ResourceBinding.h"

namespace Veze
{

namespace
{

constexpr const char* kCharInGameGroup = "CharInGame";

} // namespace

void DoScrollOff(GameHost* app, int dialogId)
{
    app->DoScrollOff(dialogId);
}

void LoadCharSelectResources(GameHost* app)
{
    app->LoadCharSelectResources();
}

void ReleaseUnpackedImages(const char* group)
{
    // Unbinding deletes the sub-images that unpacking made.
    UnbindResourcesByName(group);
}

void UnloadCharSelectResources(GameHost* app)
{
    app->UnloadCharSelectResources();
}

void RestoreCharInGameResources(GameHost* app)
{
    ResourceManager* resources = app->mResourceManager.get();
    if (resources == nullptr || resources->IsGroupLoaded(kCharInGameGroup))
        return;
    if (!resources->LoadResources(kCharInGameGroup))
        app->ShowResourceError(true);
    // Bound even after a failed load: whatever did load is usable.
    if (!ExtractCharInGameResources(resources, true))
        app->ShowResourceError(true);
}

void ShowHelpScreen(GameHost* app, bool showBoardAfter, bool inDuel)
{
    app->ShowHelpScreen(showBoardAfter, inDuel);
}

void EndHelpScreen(GameHost* app)
{
    app->EndHelpScreen();
}

} // namespace Veze
