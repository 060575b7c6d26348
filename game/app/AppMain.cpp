// The application's entry functions, through which the platform shell makes and ends the game's
// one application object.
#include "game/app/AppMain.h"

#include "game/app/DaraduvovApp.h"

namespace Veze
{
namespace
{

// Set right after construction, so a constructor that throws leaves it unset; cleared once the
// object is deleted, so a second AppExit does nothing.
DaraduvovApp* app = nullptr;

} // namespace

void AppMain()
{
    app = new DaraduvovApp();
    app->Init();
    app->Start();
}

void AppExit()
{
    // Without an application there is nothing to shut down.
    if (app == nullptr)
        return;
    app->Shutdown();
    delete app;
    app = nullptr;
}

DaraduvovApp* GetAppObject()
{
    return app;
}

} // namespace Veze
