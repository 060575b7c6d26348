// Folder lookup for the host layer.
#include "framework/platform/host/HostFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace Veze
{
namespace
{

constexpr const char* kAppFolder = "daraduvov/";

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// The home folder of the user's entry in the password database; the working folder when there
// is none.
std::string PasswordHome()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return ".";
}

// HOMEFOLDER/SUB/ under DARADUVOV_HOME; else $XDG_VAR/daraduvov/, else ~/FALLBACK/daraduvov/ (~
// from HOME, else from the password database).
std::string HostDir(const char* sub, const char* xdgVariable, const char* fallback)
{
    const std::string home = Env("DARADUVOV_HOME");
    if (!home.empty())
        return WithSlash(home) + sub + "/";
    const std::string xdg = Env(xdgVariable);
    // XDG base-directory values that are not absolute are ignored.
    if (!xdg.empty() && xdg.front() == '/')
        return WithSlash(xdg) + kAppFolder;
    std::string user = Env("HOME");
    // Without HOME, the user's entry in the password database; never a folder others share.
    if (user.empty())
        user = PasswordHome();
    return WithSlash(user) + fallback + "/" + kAppFolder;
}

} // namespace

std::string GetHostDocumentsDir()
{
    return HostDir("documents", "XDG_DATA_HOME", ".local/share");
}

std::string GetHostCachesDir()
{
    return HostDir("caches", "XDG_CACHE_HOME", ".cache");
}

std::string GetHostConfigDir()
{
    return HostDir("config", "XDG_CONFIG_HOME", ".config");
}

} // namespace Veze
