// The application operations the game dialogs share: the unpacked pictures of a group and the
// in-game characters' resource group.
#pragma once

namespace Veze
{

class VezeApp;

// Deletes the pictures unpacked from the group's atlases (their binder owns them) and clears
// the group's handles.
void ReleaseUnpackedImages(const char* group);
// Loads (when needed) and binds the in-game character group, reporting a failure of either.
void RestoreCharInGameResources(VezeApp& app);

} // namespace Veze
