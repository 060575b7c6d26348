/*
 * Builds the story screen and returns it as a plain Widget, so callers need not know the
 * StoryScreen class.
 */
#include "game/screens/Pages.h"
#include "game/screens/StoryScreen.h"

namespace Veze
{

Widget* NewStoryScreen(VezeApp& app, ScreenFlow& flow, GameMusic& music, PageResources& resources,
                       GameManagers& managers, GamePosition& position, GameSettings& settings, bool ending)
{
    return new StoryScreen(app, flow, music, resources, managers, position, settings, ending);
}

} // namespace Veze
