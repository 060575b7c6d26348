// Frame-level graphics services. Only the state the application object relies on is kept here;
// the GL work itself belongs to the renderer.
#include "framework/graphics/Graphics.h"

namespace Veze
{

CritSect GraphicsCritSect;

namespace
{
float gPendingWorldRotation = 0.0f;
float gWorldRotation = 0.0f;
} // namespace

void InitGraphics()
{
    AutoCrit lock(GraphicsCritSect);
}

void SetWorldRotation(float degrees)
{
    gPendingWorldRotation = degrees;
}

void SwitchToMainContext() {}

void BeginFrame()
{
    gWorldRotation = gPendingWorldRotation;
}

void EndFrame() {}

} // namespace Veze
