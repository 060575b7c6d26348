// Where font layers get their images and the resource folder from. The application object
// connects these to its shared image cache and its bundle; until it does, fonts find no images
// and the resource folder is "".
#pragma once

#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/SharedImageRef.h"

#include <functional>
#include <string>

namespace Veze
{

class VezeAppBase;

// The shared image of the path (empty variant) in the pixel format; an empty reference when
// there is none.
using FontImageLoader =
    std::function<SharedImageRef(VezeAppBase* app, const std::string& path, PixelFormat format)>;
// The application's resource folder, with its trailing "/".
using FontResourceDirFinder = std::function<std::string(VezeAppBase* app)>;

// Each returns the one it replaces; an empty function restores the default.
FontImageLoader SetFontImageLoader(FontImageLoader loader);
FontResourceDirFinder SetFontResourceDirFinder(FontResourceDirFinder finder);

SharedImageRef GetFontSharedImage(VezeAppBase* app, const std::string& path, PixelFormat format);
std::string GetFontResourceDir(VezeAppBase* app);

} // namespace Veze
