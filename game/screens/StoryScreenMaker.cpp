#include "game/app/Pages.h"
#include "game/screens/StoryScreen.h"

namespace Veze
{

Widget* NewStoryScreen(DaraduvovApp* app, bool ending, bool second)
{
    return new StoryScreen(app, ending, second);
}

} // namespace Veze
