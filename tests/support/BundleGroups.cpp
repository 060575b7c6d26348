/*
 * Points the host's bundle folder and the application's path prefix at a test bundle, then loads
 * and binds the named groups one after another, stopping at the first failure and keeping its
 * text. Both settings are global, so their old values are saved on construction and put back on
 * destruction, and two such objects have to end in the reverse order of their making.
 */
#include "tests/support/BundleGroups.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Image.h"
#include "framework/platform/host/HostServices.h"
#include "framework/resources/ResourceManager.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceGroupTable.h"
#include "game/kit/ResourceIds.h"

#include <cstring>

namespace Veze::Test
{

namespace
{

// The layout every test screen uses: the 1024 x 768 folder of the bundle.
constexpr const char* kPrefix = "1024x768/";

const ResourceGroupInfo* FindGroup(const char* name)
{
    for (const ResourceGroupInfo& group : gResourceGroups)
        if (std::strcmp(group.mName, name) == 0)
            return &group;
    return nullptr;
}

} // namespace

BundleGroups::BundleGroups(VezeAppBase& app, const std::string& bundleDir,
                           std::initializer_list<const char*> groups)
    : mApp(app), mSavedBundle(GetHostServices().mBundleDir), mSavedPrefix(VezeAppBase::mResPathPrefix)
{
    // The host joins the folder and a resource's path as they are.
    GetHostServices().mBundleDir = bundleDir.empty() || bundleDir.back() == '/' ? bundleDir : bundleDir + "/";
    VezeAppBase::mResPathPrefix = kPrefix;
    ResourceManager& manager = *mApp.mResourceManager;
    manager.ReadAllMaps();
    for (const char* name : groups)
    {
        const ResourceGroupInfo* group = FindGroup(name);
        if (group == nullptr)
        {
            mError = std::string(name) + ": no such group";
            return;
        }
        // The name is noted before loading, so a group that fails halfway is still unbound and
        // deleted by the destructor.
        mGroups.emplace_back(name);
        if (!manager.LoadResources(name) || manager.HadError())
            mError = std::string(name) + ": " + manager.GetErrorText();
        else if (!ExtractResourcesByName(&manager, name, true))
            mError = std::string(name) + ": a handle could not be bound";
        if (!mError.empty())
            return;
    }
}

BundleGroups::~BundleGroups()
{
    // Every handle is cleared before any resource is deleted, so no handle is left pointing at a
    // deleted resource. Both passes run backwards through the loading order.
    for (auto group = mGroups.rbegin(); group != mGroups.rend(); ++group)
        UnbindResourcesByName(group->c_str());
    for (auto group = mGroups.rbegin(); group != mGroups.rend(); ++group)
        mApp.mResourceManager->DeleteResources(*group);
    GetHostServices().mBundleDir = mSavedBundle;
    VezeAppBase::mResPathPrefix = mSavedPrefix;
}

} // namespace Veze::Test
