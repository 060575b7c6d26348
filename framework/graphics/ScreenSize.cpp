// The logical screen size; the landscape 1024 x 768 layout until the application sets its own.
#include "framework/graphics/ScreenSize.h"

namespace Veze
{
namespace
{
int gScreenWidth = 1024;
int gScreenHeight = 768;
} // namespace

void SetScreenSize(int width, int height)
{
    gScreenWidth = width;
    gScreenHeight = height;
}

int GetScreenWidth()
{
    return gScreenWidth;
}

int GetScreenHeight()
{
    return gScreenHeight;
}

} // namespace Veze
