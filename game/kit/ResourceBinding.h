// Binding of resource groups: copying the resources of a loaded group from the resource manager
// into the game's handles, unpacking the sub-images of texture atlases, and clearing the handles
// of a group again before it is deleted.
#pragma once

#include "game/kit/ResourceBinders.h"

namespace Veze
{

class Image;
class ResourceManager;
struct AtlasInfo;
struct ResourceGroupInfo;

// The image an image handle holds, read while the loading thread may be binding the handle's
// group: the binders store every handle atomically, and this load pairs with their stores, so
// the picture a handle is seen to hold is the whole one the manager made.
Image* BoundImage(Image*& handle);

// Asks the manager for each member in order and stores it in its handle. The first member the
// manager cannot deliver ends the binding with false: the members before it hold their new
// values, it and those after it keep theirs, and no atlas is unpacked. With unpack set, the
// group's atlases are unpacked after all members; their results do not change the answer.
bool BindResourceGroup(ResourceManager* resourceManager, const ResourceGroupInfo& group, bool unpack);

// Binds each sub-image of the atlas in order; the first missing one ends the unpack with false,
// leaving it and those after it as they were.
bool UnpackAtlas(ResourceManager* resourceManager, const AtlasInfo& atlas);

// Binds the group whose name equals groupName exactly (case included); false for any other text.
bool ExtractResourcesByName(ResourceManager* resourceManager, const char* groupName, bool unpack);

// Clears the handles of the named group's members and of its atlases' sub-images, so that no
// handle points into a group that is about to be deleted, and deletes the sub-images the
// unpackers made for that group; false for a name that is no group.
bool UnbindResourcesByName(const char* groupName);

// Deletes the manager's image named stringId and clears the image handle of that id, so that no
// handle is left on the freed picture; false when the manager has no such image.
bool DeleteBoundImage(ResourceManager* resourceManager, const char* stringId);

// Deletes every atlas sub-image that the resource manager made for the unpackers (the manager
// hands them over to the caller) and clears their handles. For the application's shut-down.
void DeleteAtlasSubImages();

} // namespace Veze
