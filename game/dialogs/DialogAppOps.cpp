// The application operations of the game dialogs.
#include "game/dialogs/DialogAppOps.h"

#include "framework/resources/ResourceManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/app/ResourceBinders.h"
#include "game/app/ResourceBinding.h"

namespace Veze
{

namespace
{

constexpr const char* kCharInGameGroup = "CharInGame";

} // namespace

DialogAppHooks& GetDialogAppHooks()
{
    static DialogAppHooks hooks;
    return hooks;
}

void FinishContinueDialog(bool continueGame)
{
    if (GetDialogAppHooks().mFinishContinueDialog)
        GetDialogAppHooks().mFinishContinueDialog(continueGame);
}

void CheckConditionsToRate()
{
    if (GetDialogAppHooks().mCheckConditionsToRate)
        GetDialogAppHooks().mCheckConditionsToRate();
}

void DoConfirmRestartLevelDialog(DaraduvovApp*, int y)
{
    if (GetDialogAppHooks().mConfirmRestartLevel)
        GetDialogAppHooks().mConfirmRestartLevel(y);
}

void DoScrollOff(DaraduvovApp* app, int dialogId)
{
    app->DoScrollOff(dialogId);
}

void LoadCharSelectResources(DaraduvovApp* app)
{
    app->LoadCharSelectResources();
}

void ReleaseUnpackedImages(const char* group)
{
    // Unbinding deletes the sub-images that unpacking made.
    UnbindResourcesByName(group);
}

void UnloadCharSelectResources(DaraduvovApp* app)
{
    app->UnloadCharSelectResources();
}

void RestoreCharInGameResources(DaraduvovApp* app)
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

void ShowHelpScreen(DaraduvovApp* app, bool showBoardAfter, bool inDuel)
{
    app->ShowHelpScreen(showBoardAfter, inDuel);
}

void EndHelpScreen(DaraduvovApp* app)
{
    app->EndHelpScreen();
}

} // namespace Veze
