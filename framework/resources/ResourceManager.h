// The resource catalogue of the application: images, sounds and fonts by id and group.
#pragma once

#include <string>

namespace Veze
{

class VezeAppBase;

class ResourceManager
{
public:
    explicit ResourceManager(VezeAppBase* app);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // The first error recorded.
    std::string GetErrorText() const { return mError; }

    VezeAppBase* mApp;
    std::string mError;
};

} // namespace Veze
