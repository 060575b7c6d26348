// The three resolution types of the game's layout, their scale factors and resource folders,
// and the choice of a type from the size of the display.
#pragma once

#include <string>

namespace Veze
{

// Indexed by resolution type: 0 for 480 by 320, 1 for 1024 by 768, 2 for 960 by 640.
extern const int RESOLUTION_SCALE_FACTOR[3];
extern const std::string PATH_RESOLUTION_PREFIX[3];

struct ResolutionChoice
{
    int mType = 1;
    // The application's screen, landscape: the long side of the display is the width.
    int mScreenWidth = 1024;
    int mScreenHeight = 768;
    int mLayoutScaleFactor = 1;
    std::string mResPathPrefix;
};

// Picks the type from the display's portrait height and width in device pixels (the long side
// becomes the landscape width): 480 gives type 0, 960 type 2, 1024 type 1, and any other width
// type 1 with the screen set to 1024 by 768.
ResolutionChoice ChooseResolution(int physicalDisplayHeight, int physicalDisplayWidth);

} // namespace Veze
