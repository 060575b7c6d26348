// The photo picker's manager and its bridge entries.
#include "framework/platform/PhotoPickerManager.h"

#include "framework/app/VezeAppBase.h"

#include <cstdio>

namespace Veze
{

PhotoPickerManager& PhotoPickerManager::GetManager()
{
    static PhotoPickerManager singleton;
    return singleton;
}

void PhotoPickerManager::SelectionDone(void* image, void* editingInfo)
{
    for (IMAGE_PICKER_DESTINATION& destination : mDestinations)
    {
        // A destination whose image cannot be made writes no file; the others still go.
        if (GetImageForDestination(image, &destination) == nullptr)
            continue;
        std::printf("Saving to %s.jpg\n", destination.mPath.c_str());
    }
    if (gVezeAppBase != nullptr)
        gVezeAppBase->ImagePickerDone();
}

void PhotoPickerManager::SelectionCancelled()
{
    if (gVezeAppBase != nullptr)
        gVezeAppBase->ImagePickerCancelled();
}

void* GetImageForDestination(void* image, IMAGE_PICKER_DESTINATION* destination)
{
    return nullptr;
}

} // namespace Veze
