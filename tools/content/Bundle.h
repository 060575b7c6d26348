// Generation of the whole resource bundle: pictures packed into atlases or written alone as
// texture files, fonts, sound effects, music, the character catalogue, texts and the five
// resource maps, each resource filed under the group the game's group table names.
#pragma once

#include "game/app/Resolution.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veze::Content
{

// The resolution folder of the generated resources: the 1024 x 768 layout's, as the game names it.
inline const std::string& kResPrefix = PATH_RESOLUTION_PREFIX[1];

// One drawn picture, kept for the contact sheet.
struct SheetEntry
{
    std::string mId;
    int mWidth = 0;
    int mHeight = 0;
    int mRows = 1;
    int mCols = 1;
    std::vector<uint32_t> mPixels; // straight RGBA
};

// Writes the bundle into root (an existing, empty folder ending in "/"). Every id of the game
// gets its resource, or generation stops: false with the reason in error. With sheet, the
// pictures are also collected there.
bool WriteBundle(const std::string& root, std::vector<SheetEntry>* sheet, std::string* error);

// Writes a labelled sheet of the pictures as a PNG file, in cells of cell pixels, columns a row.
bool WriteContactSheet(const std::vector<SheetEntry>& entries, const std::string& path, int cell = 168,
                       int columns = 16);

// A sheet of PNG files (the screen tour's pictures), each labelled with its file's name.
bool WritePictureSheet(const std::vector<std::string>& pictures, const std::string& path, std::string* error);

// Generates into a fresh folder beside outDir and, only when everything succeeded, puts it in
// place of outDir. False with the reason in error; outDir is then left as it was.
bool GenerateBundleInPlace(const std::string& outDir, std::vector<SheetEntry>* sheet, std::string* error);

} // namespace Veze::Content
