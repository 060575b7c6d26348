// The drawing context's frame-level services used by the application object: the global graphics
// lock, GL set-up, the world rotation and the frame's begin and end.
#pragma once

#include "framework/app/CritSect.h"

namespace Veze
{

// Serialises every use of OpenGL: the frame's draw and present, texture creation and release,
// and the loading thread's context set-up.
extern CritSect GraphicsCritSect;

// Holding the graphics lock: switches to the main context, sets up the main render target and
// initialises the GL state.
void InitGraphics();
// Records the rotation in degrees applied to everything drawn from the next BeginFrame on.
void SetWorldRotation(float degrees);
// Flushes a bound render target and binds the main framebuffer again; otherwise nothing.
void SwitchToMainContext();
// Starts a frame: applies a pending world rotation, clears to transparent black.
void BeginFrame();
// Submits the pending vertex batch.
void EndFrame();

} // namespace Veze
