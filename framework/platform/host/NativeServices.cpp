// Native services over the host layer.
#include "framework/platform/host/NativeServices.h"
#include "framework/util/Log.h"

#include "framework/platform/host/HostFolders.h"
#include "framework/platform/host/HostServices.h"

#include <cstdio>
#include <filesystem>

namespace Veze
{
namespace
{

// A relative path that stays inside its folder: no empty name, no "." or "..", not absolute.
bool IsConfinedPath(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\')
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::string GetPreferredOSLang()
{
    return GetHostServices().mLanguage;
}

std::string GetPreferredOSLocale()
{
    return GetHostServices().mLocale;
}

std::string GetResourceDir(const std::string& path)
{
    // A leading separator names the same resource as the path without it.
    std::string relative = path;
    while (!relative.empty() && (relative.front() == '/' || relative.front() == '\\'))
        relative.erase(0, 1);
    if (!IsConfinedPath(relative))
        return {};
    const HostServices& host = GetHostServices();
    const std::string candidates[] = {host.mBundleDir + host.mLanguage + ".lproj/" + relative,
                                      host.mBundleDir + "en.lproj/" + relative, host.mBundleDir + relative};
    std::error_code ec;
    for (const std::string& candidate : candidates)
    {
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}

std::string GetResourceDir()
{
    const std::string& dir = GetHostServices().mBundleDir;
    return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// Looked up at each call, as the host layer and the player files do: one process that changes
// its home (the tests) finds every file under the same folder.
std::string GetDocumentsDir()
{
    return GetHostDocumentsDir();
}

std::string GetCachesDir()
{
    return GetHostCachesDir();
}

std::wstring GetBundleShortVersionString()
{
    const std::string& version = GetHostServices().mBundleVersion;
    if (version.empty())
        return L"---";
    return std::wstring(version.begin(), version.end());
}

int GetBundleVersionInteger()
{
    return GetHostServices().mBundleBuild;
}

void SetIdleTimerDisabled(bool disabled) {}

void HideStatusBar() {}

int GetStartupOrientation()
{
    return GetHostServices().mStartupOrientation;
}

int GetPhysicalDisplayWidth()
{
    return GetHostServices().mDisplayWidth;
}

int GetPhysicalDisplayHeight()
{
    return GetHostServices().mDisplayHeight;
}

bool OpenURL(const char* url)
{
    LogFormat(LogLevel::Debug, "host", "openURL: %s", url);
    const auto& opener = GetHostServices().mOpenURL;
    return opener ? opener(url) : false;
}

void* CreateAutoReleasePool()
{
    return nullptr;
}

void DestroyAutoReleasePool(void* pool) {}

} // namespace Veze
