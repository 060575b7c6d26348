// Stand-ins for the front-end pages that are not built yet (progress, trophy room, more games,
// update notice, credits, replay browser): each is a plain full-screen page of its own colour that
// loads and deletes the resource groups its real page does, so that the screen flow can be driven
// and seen end to end. The pages' own work replaces each maker here with the real page.
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "game/app/DaraduvovApp.h"
#include "game/app/Pages.h"
#include "game/app/ZozuvaDialog.h"

namespace Veze
{
namespace
{

// What a page does with the resource groups when it is built and when it goes.
enum class Groups
{
    None,
    Story, // drops the menu's and the board's groups
};

class StandInPage : public Widget
{
public:
    StandInPage(DaraduvovApp* app, Color color, Groups groups, int value = 0)
        : mApp(app), mColor(color), mGroups(groups), mValue(value)
    {
        if (groups == Groups::None)
            return;
        app->UnloadMainMenuResources();
        app->UnloadGameResources();
    }

    void Draw(Graphics* g) override
    {
        g->SetColor(mColor);
        g->FillRect(0, 0, mWidth, mHeight);
    }

    DaraduvovApp* mApp;
    Color mColor;
    Groups mGroups;
    int mValue;
};

class StandInReplayBrowser : public ZozuvaDialog
{
public:
    explicit StandInReplayBrowser(DaraduvovApp* app)
        : ZozuvaDialog(kReplayFileDialogId, true, L"Replays", L"", L"Back", 3), mApp(app)
    {
        app->UnloadMainMenuResources();
        app->LoadQuickplayResources();
    }
    ~StandInReplayBrowser() override { mApp->UnloadQuickplayResources(); }

    DaraduvovApp* mApp;
};

} // namespace

Widget* NewProgressScreen(DaraduvovApp* app, int closeTo)
{
    return new StandInPage(app, Color(120, 200, 90), Groups::None, closeTo);
}

Widget* NewTrophyRoom(DaraduvovApp* app, int)
{
    return new StandInPage(app, Color(90, 40, 120), Groups::None);
}

Widget* NewMoreGamesScreen(DaraduvovApp* app)
{
    return new StandInPage(app, Color(40, 160, 160), Groups::None);
}

Widget* NewUpdateAvailibleScreen(DaraduvovApp* app)
{
    return new StandInPage(app, Color(160, 160, 40), Groups::None);
}

Widget* NewCreditsScreen(DaraduvovApp* app)
{
    return new StandInPage(app, Color(70, 70, 70), Groups::None);
}

Dialog* NewReplayFileDialog(DaraduvovApp* app)
{
    return new StandInReplayBrowser(app);
}

int GetProgressCloseTo(Widget* progressScreen)
{
    auto* page = dynamic_cast<StandInPage*>(progressScreen);
    return page != nullptr ? page->mValue : 0;
}

} // namespace Veze
