// What both hosts share: the folders and the language; and the choice of the desktop's host.
#include "framework/platform/host/Host.h"

#include "framework/platform/host/HostFolders.h"
#include "framework/platform/host/sdl/SdlHost.h"

#include <cstdlib>
#include <filesystem>

namespace Veze
{
namespace
{

// Answers where the host's folders are and which language the user has, falling back to a default
// where the environment gives none. An empty path stays empty here, so it never turns into the
// root folder.
std::string WithSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

} // namespace

std::string Host::GetBundleDir() const
{
    const char* bundle = std::getenv("DARADUVOV_BUNDLE");
    if (bundle != nullptr && *bundle != '\0')
        return WithSlash(bundle);
    // With the error code, an unreadable link gives the relative folder below instead of an
    // exception.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "bundle/";
    return WithSlash((exe.parent_path() / "bundle").string());
}

std::string Host::GetDocumentsDir() const
{
    return GetHostDocumentsDir();
}

std::string Host::GetCachesDir() const
{
    return GetHostCachesDir();
}

std::string Host::GetConfigDir() const
{
    return GetHostConfigDir();
}

std::string Host::GetLanguage() const
{
    // The first variable that is set and not empty decides. "de_DE.UTF-8" is cut to "de";
    // "C.UTF-8" is cut to "C" and gives "en" without trying the rest.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        std::string language(value);
        language = language.substr(0, language.find_first_of("_.@"));
        if (language.empty() || language == "C" || language == "POSIX")
            return "en";
        return language;
    }
    return "en";
}

std::unique_ptr<Host> CreateDesktopHost(int orientation)
{
    return CreateSdlHost(orientation);
}

} // namespace Veze
