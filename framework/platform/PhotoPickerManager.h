// The photo picker's manager: turns a picked photo into one JPEG file per destination (turned
// upright, cut to the destination's shape around the photo's centre and sized to it) and tells
// the application. The picker itself is the host's (Host::PickPicture); the shell reads the
// picked file with ReadPickedPhoto and hands the photo to SelectionDone through the bridge.
#pragma once

#include "framework/graphics/ImageLib.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{

struct IMAGE_PICKER_DESTINATION
{
    std::string mPath;
    int mWidth = 0;
    int mHeight = 0;
};

// How a photo's bitmap is turned to stand upright.
enum PhotoOrientation
{
    PHOTO_UP = 0,
    PHOTO_DOWN = 1,
    PHOTO_LEFT = 2,
    PHOTO_RIGHT = 3,
    PHOTO_UP_MIRRORED = 4,
    PHOTO_DOWN_MIRRORED = 5,
    PHOTO_LEFT_MIRRORED = 6,
    PHOTO_RIGHT_MIRRORED = 7,
};

// A photo: its bitmap as stored (bytes red, green, blue, alpha; top row first) and how it is to
// be turned upright.
struct PhotoImage : ImageLib::Image
{
    int mOrientation = PHOTO_UP;
};

class PhotoPickerManager
{
public:
    static PhotoPickerManager& GetManager();

    // For each destination in order: the photo's image for it, written as "PATH.jpg"; a
    // destination whose image cannot be made or encoded writes no file. Then tells the
    // application that the picking is done. The image is a PhotoImage (or null); the editing
    // information is not used.
    void SelectionDone(void* image, void* editingInfo);
    void SelectionCancelled();

    std::list<IMAGE_PICKER_DESTINATION> mDestinations;
};

// The photo turned upright, cut to the destination's aspect ratio around its centre (at most the
// destination's size in the photo's own pixels) and sized to the destination; null for an
// orientation outside the eight.
std::unique_ptr<PhotoImage> GetImageForDestination(const PhotoImage& image,
                                                   const IMAGE_PICKER_DESTINATION& destination);
// The image itself when it already has that size; otherwise a new image of that size holding the
// whole image stretched.
std::unique_ptr<PhotoImage> ResizeImage(std::unique_ptr<PhotoImage> image, int width, int height);

// The picture file read with the framework's readers (JPEG, PNG, GIF, TGA); a JPEG's EXIF
// orientation gives the photo's orientation. Null with the reason in *error when the file is
// not a picture that can be read.
std::unique_ptr<PhotoImage> ReadPickedPhoto(const std::string& path, std::string* error);
// The orientation a JPEG file's EXIF data gives (PHOTO_UP when it has none), from its bytes.
int ReadExifOrientation(const std::vector<uint8_t>& jpeg);

} // namespace Veze
