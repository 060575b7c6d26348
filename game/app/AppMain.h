// The application's entry functions, which the platform shell calls: AppMain makes the
// application object, initialises and starts it; AppExit shuts it down and deletes it.
#pragma once

namespace Veze
{

class DaraduvovApp;

void AppMain();
void AppExit();
// The application object from AppMain's construction to AppExit; null before and after.
DaraduvovApp* GetAppObject();

} // namespace Veze
