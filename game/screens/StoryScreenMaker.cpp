#include "game/screens/Pages.h"
#include "game/screens/StoryScreen.h"

namespace Veze
{

Widget* NewStoryScreen(GameHost* app, bool ending, bool second)
{
    return new StoryScreen(app, ending, second);
}

} // namespace Veze
