// The connection from font layers to the application's images and resource folder.
#include "framework/graphics/FontImageSource.h"

#include <utility>

namespace Veze
{
namespace
{

FontImageLoader gLoader;
FontResourceDirFinder gResourceDir;

} // namespace

FontImageLoader SetFontImageLoader(FontImageLoader loader)
{
    return std::exchange(gLoader, std::move(loader));
}

FontResourceDirFinder SetFontResourceDirFinder(FontResourceDirFinder finder)
{
    return std::exchange(gResourceDir, std::move(finder));
}

SharedImageRef GetFontSharedImage(VezeAppBase* app, const std::string& path, PixelFormat format)
{
    if (!gLoader)
        return SharedImageRef();
    return gLoader(app, path, format);
}

std::string GetFontResourceDir(VezeAppBase* app)
{
    return gResourceDir ? gResourceDir(app) : std::string();
}

} // namespace Veze
