// The application's entry functions. Until the game's application object is complete, the
// program runs the framework's colour screen application.
#include "game/app/AppMain.h"

#include "framework/app/ColourScreenApp.h"

namespace Veze
{
namespace
{
VezeAppBase* gApp = nullptr;
}

void AppMain()
{
    gApp = new ColourScreenApp();
    gApp->Init();
    gApp->Start();
}

void AppExit()
{
    if (gApp == nullptr)
        return;
    gApp->Shutdown();
    delete gApp;
    gApp = nullptr;
}

} // namespace Veze
