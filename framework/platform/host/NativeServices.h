// The framework's view of the operating system: the user's language, the resource bundle and
// the user's folders, the bundle's version, the start orientation and the physical display, URL
// opening and per-thread autorelease pools.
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
// The user's documents and caches folders, each ending with "/".
std::string GetDocumentsDir();
std::string GetCachesDir();
// The bundle's version: the program's version text, and its build number (-1 when it has none).
std::wstring GetBundleShortVersionString();
int GetBundleVersionInteger();
// No screen dimming to switch off on a desktop, and no status bar to hide.
void SetIdleTimerDisabled(bool disabled);
void HideStatusBar();
int GetStartupOrientation();
int GetPhysicalDisplayWidth();
int GetPhysicalDisplayHeight();
bool OpenURL(const char* url);
// Autorelease pools have no meaning on this platform; the handles are empty.
void* CreateAutoReleasePool();
void DestroyAutoReleasePool(void* pool);

} // namespace Veze
