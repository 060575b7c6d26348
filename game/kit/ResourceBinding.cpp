// Binding and unbinding of the game's resource groups and texture atlases.
#include "game/kit/ResourceBinding.h"

#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "game/kit/ResourceGroupTable.h"
#include "game/kit/ResourceIds.h"

#include <cstring>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace Veze
{

namespace
{

// The sub-images the unpackers bound, in order, until DeleteAtlasSubImages.
std::vector<std::pair<ResourceId, Image*>> gUnpacked;
std::mutex gUnpackedMutex;

Image*& ImageHandle(ResourceId id)
{
    return *static_cast<Image**>(gResources[id]);
}

// Every store into a handle is atomic: the loading thread binds its groups while the main thread
// reads handles of the same groups (BoundImage), and the release hands the reader the resource
// whole.
template <typename T> void Store(void* handle, T value)
{
    std::atomic_ref<T>(*static_cast<T*>(handle)).store(value, std::memory_order_release);
}

// Deletes every sub-image the unpackers made for an id that WHICH accepts, also those whose
// handle an unpacking made since has bound anew (widgets may still hold them until then), and
// clears the handles that held them.
template <typename Which> void DeleteUnpacked(Which which)
{
    std::vector<std::pair<ResourceId, Image*>> doomed;
    {
        const std::lock_guard<std::mutex> lock(gUnpackedMutex);
        auto kept = std::partition(gUnpacked.begin(), gUnpacked.end(),
                                   [&](const std::pair<ResourceId, Image*>& entry) { return !which(entry.first); });
        doomed.assign(kept, gUnpacked.end());
        gUnpacked.erase(kept, gUnpacked.end());
    }
    for (const auto& [id, image] : doomed)
    {
        if (ImageHandle(id) == image)
            Store<Image*>(gResources[id], nullptr);
        delete image;
    }
}

void BindMember(ResourceManager* resourceManager, const ResourceGroupMember& member)
{
    const std::string stringId = GetStringIdById(member.mId);
    switch (member.mKind)
    {
    case ResourceKind::Font:
        Store(gResources[member.mId], resourceManager->GetFontThrow(stringId));
        break;
    case ResourceKind::Image:
        Store<Image*>(gResources[member.mId], resourceManager->GetImageThrow(stringId));
        break;
    case ResourceKind::Atlas:
        Store<Image*>(gResources[member.mId], resourceManager->GetAtlasThrow(stringId));
        break;
    case ResourceKind::Sound:
        Store(gResources[member.mId], resourceManager->GetSoundThrow(stringId));
        break;
    }
}

void ClearMember(const ResourceGroupMember& member)
{
    switch (member.mKind)
    {
    case ResourceKind::Font:
        Store<Font*>(gResources[member.mId], nullptr);
        break;
    case ResourceKind::Image:
    case ResourceKind::Atlas:
        Store<Image*>(gResources[member.mId], nullptr);
        break;
    case ResourceKind::Sound:
        Store(gResources[member.mId], 0);
        break;
    }
}

const ResourceGroupInfo* FindGroup(const char* groupName)
{
    if (groupName == nullptr)
        return nullptr;
    for (const ResourceGroupInfo& group : gResourceGroups)
        if (std::strcmp(group.mName, groupName) == 0)
            return &group;
    return nullptr;
}

} // namespace

Image* BoundImage(Image*& handle)
{
    return std::atomic_ref<Image*>(handle).load(std::memory_order_acquire);
}

bool BindResourceGroup(ResourceManager* resourceManager, const ResourceGroupInfo& group, bool unpack)
{
    try
    {
        for (const ResourceGroupMember& member : group.mMembers)
            BindMember(resourceManager, member);
    }
    catch (const ResourceManagerException&)
    {
        return false;
    }
    if (unpack)
        for (int atlas : group.mAtlases)
            UnpackAtlas(resourceManager, gAtlases[atlas]);
    return true;
}

bool UnpackAtlas(ResourceManager* resourceManager, const AtlasInfo& atlas)
{
    try
    {
        for (ResourceId id : atlas.mSubImages)
        {
            Image* image = resourceManager->GetAtlasImageThrow(GetStringIdById(id));
            Store(gResources[id], image);
            const std::lock_guard<std::mutex> lock(gUnpackedMutex);
            gUnpacked.emplace_back(id, image);
        }
    }
    catch (const ResourceManagerException&)
    {
        return false;
    }
    return true;
}

bool ExtractResourcesByName(ResourceManager* resourceManager, const char* groupName, bool unpack)
{
    const ResourceGroupInfo* group = FindGroup(groupName);
    return group != nullptr && BindResourceGroup(resourceManager, *group, unpack);
}

bool UnbindResourcesByName(const char* groupName)
{
    const ResourceGroupInfo* group = FindGroup(groupName);
    if (group == nullptr)
        return false;
    for (const ResourceGroupMember& member : group->mMembers)
        ClearMember(member);
    // The sub-images draw from their atlases' textures, which go with the group: they go now.
    DeleteUnpacked([group](ResourceId id) {
        for (int atlas : group->mAtlases)
            for (ResourceId subImage : gAtlases[atlas].mSubImages)
                if (subImage == id)
                    return true;
        return false;
    });
    for (int atlas : group->mAtlases)
        for (ResourceId id : gAtlases[atlas].mSubImages)
            Store<Image*>(gResources[id], nullptr);
    return true;
}

bool DeleteBoundImage(ResourceManager* resourceManager, const char* stringId)
{
    const int id = GetIdByStringId(stringId);
    if (id >= FIRST_IMAGE_ID && id <= LAST_IMAGE_ID && gResources[id] != nullptr)
        Store<Image*>(gResources[id], nullptr);
    return resourceManager != nullptr && resourceManager->DeleteImage(stringId);
}

void DeleteAtlasSubImages()
{
    DeleteUnpacked([](ResourceId) { return true; });
}

} // namespace Veze
