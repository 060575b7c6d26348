// Picks an image reader by the file's extension and merges a separate grey alpha image into the
// result.
#include "framework/graphics/ImageLib.h"

#include "framework/util/Log.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Veze::ImageLib
{

// GetImage splits a path, runs the reader for its extension, then looks for a companion alpha
// picture and folds it into the top byte of each pixel. The size helpers serve the single readers,
// which measure the open file and ask CheckPictureSize before allocating pixels. FindAlphaImage
// calls GetImage again with the mask turned off, so the recursion ends after one level. The
// thread's compose colour is read only when the alpha picture exists alone.
thread_local uint32_t gAlphaComposeColor = 0xFFFFFF;

bool CheckPictureSize(const char* kind, uint64_t width, uint64_t height, uint64_t fillable)
{
    const uint64_t pixels = width * height;
    const uint64_t bytes = pixels * 4;
    // The products may wrap for huge sides, but the side tests refuse those first. Exactly 64 MiB
    // passes: 4096 x 4096 is read, 8192 x 8192 (256 MiB) is not.
    if (width > uint64_t(kMaxImageSide) || height > uint64_t(kMaxImageSide) || bytes > kMaxPixelBytes)
    {
        LogFormat(LogLevel::Warning, "image",
                  "refused a %s of %llu x %llu pixels: more than the %llu MiB a picture may take", kind,
                  static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                  static_cast<unsigned long long>(kMaxPixelBytes >> 20));
        return false;
    }
    // A 512 x 512 picture takes exactly 1 MiB and so skips this test; kUnboundedPixels as the
    // bound passes it at any size.
    if (bytes > kShortFilePixelBytes && pixels > fillable)
    {
        LogFormat(LogLevel::Warning, "image",
                  "refused a %s of %llu x %llu pixels: its data can fill at most %llu of them", kind,
                  static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                  static_cast<unsigned long long>(fillable));
        return false;
    }
    return true;
}

// Seeks to the end and back, which works for files and memory streams alike; a stream that
// cannot seek has no known size.
uint64_t BytesLeftInFile(std::FILE* file)
{
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return kUnboundedPixels;
    const long end = std::ftell(file);
    if (std::fseek(file, position, SEEK_SET) != 0)
        return kUnboundedPixels;
    // A position at or past the end gives 0 instead of a negative difference turned into a huge
    // unsigned count.
    return end > position ? uint64_t(end - position) : 0;
}

uint64_t DeflateFillablePixels(uint64_t compressed, uint64_t bitsPerPixel)
{
    // The marker is returned before the multiplication, which would wrap it.
    if (compressed == kUnboundedPixels)
        return kUnboundedPixels;
    constexpr uint64_t kMaxDeflateRatio = 1032;
    // 100 bytes at 32 bits a pixel can fill 100 * 1032 * 8 / 32 = 25800 pixels. bitsPerPixel must
    // not be 0.
    return compressed * kMaxDeflateRatio * 8 / bitsPerPixel;
}

namespace
{

using Reader = Image* (*)(const std::string&);

struct ReaderEntry
{
    const char* mExtension;
    Reader mReader;
};

// The order in which an extension-less path is tried.
constexpr ReaderEntry kReaders[] = {
    {".tga", GetTGAImage}, {".jpg", GetJPEGImage}, {".png", GetPNGImage},
    {".pnx", GetPNGImage}, {".gif", GetGIFImage},  {".jp2", GetJPEG2000Image},
};

// mBase still contains mFolder as its prefix, and mBase + mExt gives back the whole path.
struct SplitPath
{
    std::string mFolder; // with its trailing separator, or empty
    std::string mBase;   // the path without its extension
    std::string mExt;    // with its dot, or empty
};

SplitPath Split(const std::string& path)
{
    // With both separators in one path the later one ends the folder part.
    const size_t slash = path.find_last_of('/');
    const size_t backslash = path.find_last_of('\\');
    size_t folderEnd = std::string::npos;
    if (slash != std::string::npos && backslash != std::string::npos)
        folderEnd = std::max(slash, backslash);
    else if (slash != std::string::npos)
        folderEnd = slash;
    else
        folderEnd = backslash;
    const size_t dot = path.find_last_of('.');

    SplitPath split;
    split.mFolder = folderEnd == std::string::npos ? std::string() : path.substr(0, folderEnd + 1);
    // A dot inside the folder part starts no extension: "art/ui.v2/logo" keeps its full text as
    // mBase and leaves mExt empty.
    if (dot != std::string::npos && (folderEnd == std::string::npos || dot > folderEnd))
    {
        split.mBase = path.substr(0, dot);
        split.mExt = path.substr(dot);
    }
    else
        split.mBase = path;
    return split;
}

std::unique_ptr<Image> ReadByExtension(const SplitPath& split)
{
    for (const ReaderEntry& entry : kReaders)
    {
        // An extension missing from the table matches no entry, so the result is null; an empty
        // one lets every entry try until a reader succeeds.
        if (!split.mExt.empty() && strcasecmp(split.mExt.c_str(), entry.mExtension) != 0)
            continue;
        std::unique_ptr<Image> image(entry.mReader(split.mBase + entry.mExtension));
        if (image)
            return image;
    }
    return nullptr;
}

// For "art/logo.png" this tries "art/_logo.png", then "art/logo_", which has no extension and so
// goes through every reader.
std::unique_ptr<Image> FindAlphaImage(const SplitPath& split)
{
    const std::string fileName = split.mBase.substr(split.mFolder.size()) + split.mExt;
    std::unique_ptr<Image> alpha(GetImage(split.mFolder + "_" + fileName, false));
    if (!alpha)
        alpha.reset(GetImage(split.mBase + "_", false));
    return alpha;
}

} // namespace

Image* GetImage(const std::string& path, bool withAlphaMask)
{
    const SplitPath split = Split(path);
    std::unique_ptr<Image> image = ReadByExtension(split);
    if (!withAlphaMask)
        return image.release();

    std::unique_ptr<Image> alpha = FindAlphaImage(split);
    if (image && alpha)
    {
        // A mask of another size is ignored and the picture keeps its own alpha; equal sizes also
        // keep the shared index below within both pixel arrays.
        if (alpha->mWidth == image->mWidth && alpha->mHeight == image->mHeight)
        {
            // The mask's red byte becomes the alpha: 0xFF332211 with a mask pixel 0xFF808080 gives
            // 0x80332211.
            for (size_t i = 0; i < image->mBits.size(); ++i)
                image->mBits[i] = (image->mBits[i] & 0xFFFFFF) | ((alpha->mBits[i] & 0xFF) << 24);
        }
    }
    else if (alpha)
    {
        // With the default white, a mask pixel 0xFF808080 becomes 0x80FFFFFF.
        for (uint32_t& pixel : alpha->mBits)
            pixel = ((pixel & 0xFF) << 24) | (gAlphaComposeColor & 0xFFFFFF);
        image = std::move(alpha);
    }
    return image.release();
}

Image* GetJPEG2000Image(const std::string&)
{
    return nullptr;
}

} // namespace Veze::ImageLib
