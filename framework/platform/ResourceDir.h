// The resource folder of the application bundle and the resolution prefix inserted into resource
// paths, as the game builds image paths from them.
#pragma once

#include <string>

namespace Veze
{

// The bundle's resource folder, ending with "/".
std::string GetResourceDir();
void SetResourceDir(const std::string& dir);
// The resolution prefix of resource paths (a folder name ending with "/", or empty).
const std::string& GetResPathPrefix();
void SetResPathPrefix(const std::string& prefix);

} // namespace Veze
