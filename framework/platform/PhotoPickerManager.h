// The photo picker's manager: turns a picked photo into one JPEG file per destination and tells
// the application. This host has no photo library: the picker answers at once that the picking
// was cancelled, and no photo ever reaches SelectionDone.
#pragma once

#include <list>
#include <string>

namespace Veze
{

struct IMAGE_PICKER_DESTINATION
{
    std::string mPath;
    int mWidth = 0;
    int mHeight = 0;
};

class PhotoPickerManager
{
public:
    static PhotoPickerManager& GetManager();

    // Writes one file per destination for which the photo gives an image, then tells the
    // application that the picking is done.
    void SelectionDone(void* image, void* editingInfo);
    void SelectionCancelled();

    std::list<IMAGE_PICKER_DESTINATION> mDestinations;
};

// The photo turned upright and cut to the destination; none on this host, which has no photos.
void* GetImageForDestination(void* image, IMAGE_PICKER_DESTINATION* destination);

} // namespace Veze
