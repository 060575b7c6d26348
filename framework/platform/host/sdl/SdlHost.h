// The desktop host: an SDL2 window on X11, EGL on the window's X11 display with OpenGL ES 1.1
// contexts, the present pass into the window, the machine's clock, the SDL audio device and the
// desktop's URL opener.
#pragma once

#include "framework/platform/host/Host.h"

#include <memory>

namespace Veze
{

// Null when SDL and EGL are not available on this machine.
std::unique_ptr<Host> CreateSdlHost(int orientation = 3);

} // namespace Veze
