// The resolution types of the game's layout and the choice of one from the display size.
#include "game/app/Resolution.h"

namespace Veze
{

const int RESOLUTION_SCALE_FACTOR[3] = {1, 1, 2};
const std::string PATH_RESOLUTION_PREFIX[3] = {"480x320/", "1024x768/", "960x640/"};

ResolutionChoice ChooseResolution(int physicalDisplayHeight, int physicalDisplayWidth)
{
    ResolutionChoice choice;
    choice.mScreenWidth = physicalDisplayHeight;
    choice.mScreenHeight = physicalDisplayWidth;
    if (choice.mScreenWidth == 480)
        choice.mType = 0;
    else if (choice.mScreenWidth == 960)
        choice.mType = 2;
    else if (choice.mScreenWidth == 1024)
        choice.mType = 1;
    else
    {
        choice.mType = 1;
        choice.mScreenWidth = 1024;
        choice.mScreenHeight = 768;
    }
    choice.mLayoutScaleFactor = RESOLUTION_SCALE_FACTOR[choice.mType];
    choice.mResPathPrefix = PATH_RESOLUTION_PREFIX[choice.mType];
    return choice;
}

} // namespace Veze
