// The real GL dispatch: OpenGL ES 1.1 through the system's EGL and GLES libraries. Made once a
// GL context is current, because the framebuffer-object functions are looked up through EGL.
#pragma once

#include "framework/graphics/GLDispatch.h"

#include <memory>

namespace Veze
{

// Null when the framebuffer-object functions are missing.
std::unique_ptr<GLDispatch> CreateGLESDispatch();

} // namespace Veze
