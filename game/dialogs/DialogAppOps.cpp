// The application operations of the game dialogs.
#include "game/dialogs/DialogAppOps.h"

#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/AppBoard.h"
#include "game/app/DaraduvovApp.h"
#include "game/app/ResourceBinders.h"
#include "game/app/ResourceBinding.h"
#include "game/app/ResourceGroupTable.h"
#include "game/app/ResourceIds.h"
#include "game/app/ZozuvaDialog.h"
#include "game/data/PlayerInfo.h"
#include "game/dialogs/HelpScreen.h"

#include <string_view>

namespace Veze
{

namespace
{

constexpr const char* kCharSelectGroup = "CharSelect";
constexpr const char* kCharInGameGroup = "CharInGame";
constexpr const char* kHelpGroup = "Help";

// Shows the screen again when it exists.
void Reveal(Widget* screen)
{
    if (screen != nullptr)
        screen->SetVisible(true);
}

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

void DoScrollOff(DaraduvovApp* app, int dialogId)
{
    if (auto* dialog = dynamic_cast<ZozuvaDialog*>(app->GetDialog(dialogId)))
        dialog->DoScrollOff(true);
}

namespace
{
// Whether the character pictures now bound were unpacked here, and so are ours to delete.
bool gCharSelectUnpacked = false;
} // namespace

void LoadCharSelectResources(DaraduvovApp* app)
{
    ResourceManager* resources = app->mResourceManager.get();
    if (resources == nullptr || resources->IsGroupLoaded(kCharSelectGroup))
        return;
    // The group's pictures come packed in atlases.
    if (!resources->LoadResources(kCharSelectGroup) ||
        !ExtractResourcesByName(resources, kCharSelectGroup, true))
    {
        app->ShowResourceError(true);
        return;
    }
    gCharSelectUnpacked = true;
}

void ReleaseUnpackedImages(const char* group)
{
    // Unbinding deletes the sub-images that unpacking made.
    UnbindResourcesByName(group);
}

void UnloadCharSelectResources(DaraduvovApp* app)
{
    if (app->mResourceManager == nullptr)
        return;
    if (gCharSelectUnpacked)
        ReleaseUnpackedImages(kCharSelectGroup);
    gCharSelectUnpacked = false;
    app->mResourceManager->DeleteResources(kCharSelectGroup);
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

namespace
{
bool gShowBoardAfterHelp = false;
}

void ShowHelpScreen(DaraduvovApp* app, bool showBoardAfter, bool inDuel)
{
    if (app->mHelpScreen != nullptr)
        return;
    if (app->mCurPlayer != nullptr)
        app->SetColorblind(app->mCurPlayer->mColorblind);
    ResourceManager* resources = app->mResourceManager.get();
    if (resources != nullptr &&
        (!resources->LoadResources(kHelpGroup) || !ExtractResourcesByName(resources, kHelpGroup, false)))
        app->ShowResourceError(true);
    auto* help = new HelpScreen(app, inDuel);
    app->mHelpScreen = help;
    help->Resize(0, 0, app->mWidth, app->mHeight);
    app->mWidgetManager->AddWidget(help);
    app->mWidgetManager->SetFocus(help);
    gShowBoardAfterHelp = showBoardAfter;
    app->mWidgetMover->ScrollOn(help, SCROLL_LEFT);
}

void EndHelpScreen(DaraduvovApp* app)
{
    Reveal(app->mBoard);
    Reveal(app->mMainMenu);
    if (app->mMainMenu != nullptr)
        app->mWidgetManager->SetFocus(app->mMainMenu);
    if (gShowBoardAfterHelp)
    {
        if (GetDialogAppHooks().mShowBoardAfterHelp)
            GetDialogAppHooks().mShowBoardAfterHelp();
        return;
    }
    if (auto* help = dynamic_cast<Dialog*>(app->mHelpScreen))
        app->KillDialog(help);
    app->CleanupScreen(app->mHelpScreen);
    app->mHelpScreen = nullptr;
}

} // namespace Veze
