// The application's logical screen size in the current orientation, as the renderer and the
// drawing contexts need it. The application sets it at start and after every change of
// orientation, before InitGraphics.
#pragma once

namespace Veze
{

void SetScreenSize(int width, int height);
int GetScreenWidth();
int GetScreenHeight();

} // namespace Veze
