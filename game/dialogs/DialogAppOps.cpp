// The application operations of the game dialogs.
#include "game/dialogs/DialogAppOps.h"

#include "framework/resources/ResourceManager.h"
#include "game/kit/ResourceBinders.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/VezeApp.h"

namespace Veze
{

namespace
{

constexpr const char* kCharInGameGroup = "CharInGame";

} // namespace

void ReleaseUnpackedImages(const char* group)
{
    // Unbinding deletes the sub-images that unpacking made.
    UnbindResourcesByName(group);
}

void RestoreCharInGameResources(VezeApp& app)
{
    ResourceManager* resources = app.mResourceManager.get();
    if (resources == nullptr || resources->IsGroupLoaded(kCharInGameGroup))
        return;
    if (!resources->LoadResources(kCharInGameGroup))
        app.ShowResourceError(true);
    // Bound even after a failed load: whatever did load is usable.
    if (!ExtractCharInGameResources(resources, true))
        app.ShowResourceError(true);
}

} // namespace Veze
