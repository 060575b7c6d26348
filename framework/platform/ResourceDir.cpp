// The resource folder and the resolution prefix of resource paths.
#include "framework/platform/ResourceDir.h"

namespace Veze
{

namespace
{

std::string& ResourceDirValue()
{
    static std::string dir = "bundle/";
    return dir;
}

std::string& ResPathPrefixValue()
{
    static std::string prefix;
    return prefix;
}

} // namespace

std::string GetResourceDir()
{
    return ResourceDirValue();
}

void SetResourceDir(const std::string& dir)
{
    ResourceDirValue() = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

const std::string& GetResPathPrefix()
{
    return ResPathPrefixValue();
}

void SetResPathPrefix(const std::string& prefix)
{
    ResPathPrefixValue() = prefix;
}

} // namespace Veze
