// The real GL dispatch: OpenGL ES 1.1 through the system's GLES library. Made once a GL context
// is current, because the framebuffer-object functions are looked up through the host's GL
// function lookup (EGL's).
#pragma once

#include "framework/graphics/GLDispatch.h"

#include <memory>

namespace Veze
{

// The GL function lookup of the host's contexts.
using GLProcLookup = void* (*)(const char* name);

// Null when the framebuffer-object functions are missing.
std::unique_ptr<GLDispatch> CreateGLESDispatch(GLProcLookup lookup);

} // namespace Veze
