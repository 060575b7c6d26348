// The application's entry functions, which the platform shell calls: AppMain makes the
// application object, initialises and starts it; AppExit shuts it down and deletes it.
#pragma once

namespace Veze
{

void AppMain();
void AppExit();

} // namespace Veze
