// The framework's view of the operating system: the user's language, the resource bundle, the
// start orientation and the physical display, URL opening and per-thread autorelease pools.
#pragma once

#include <string>

namespace Veze
{

std::string GetPreferredOSLang();
std::string GetPreferredOSLocale();
// The full path of the bundle resource at the relative path, for the user's language, else for
// "en", else unlocalized; "" when the bundle has none of them or the path leaves the bundle.
std::string GetResourceDir(const std::string& path);
// The bundle's resource folder itself, ending with "/".
std::string GetResourceDir();
int GetStartupOrientation();
int GetPhysicalDisplayWidth();
int GetPhysicalDisplayHeight();
bool OpenURL(const char* url);
// Autorelease pools have no meaning on this platform; the handles are empty.
void* CreateAutoReleasePool();
void DestroyAutoReleasePool(void* pool);

} // namespace Veze
