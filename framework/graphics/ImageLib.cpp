// Image file reading through libpng's simplified interface.
#include "framework/graphics/ImageLib.h"

#include "framework/util/PathUtil.h"

#include <png.h>

#include <cstring>
#include <memory>

namespace Veze::ImageLib
{

uint32_t gAlphaComposeColor = 0xFFFFFF;

namespace
{

std::unique_ptr<Image> ReadPNG(const std::string& path)
{
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return nullptr;
    if (png.width == 0 || png.height == 0 || png.width > unsigned(kMaxImageSide) ||
        png.height > unsigned(kMaxImageSide))
    {
        png_image_free(&png);
        return nullptr;
    }
    auto image = std::make_unique<Image>();
    image->mWidth = int(png.width);
    image->mHeight = int(png.height);
    image->mBits.resize(size_t(png.width) * png.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&png, nullptr, image->mBits.data(), 0, nullptr))
    {
        png_image_free(&png);
        return nullptr;
    }
    return image;
}

bool HasExtension(const std::string& path)
{
    const std::string name = GetFileName(path);
    return name.find('.') != std::string::npos;
}

bool EndsWithNoCase(const std::string& text, const char* ending)
{
    const size_t n = std::strlen(ending);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, ending) == 0;
}

std::unique_ptr<Image> ReadFile(const std::string& path)
{
    if (EndsWithNoCase(path, ".png"))
        return ReadPNG(path);
    return nullptr;
}

} // namespace

Image* GetImage(const std::string& path, bool withAlphaMask)
{
    std::unique_ptr<Image> image;
    if (HasExtension(path))
        image = ReadFile(path);
    else
    {
        for (const char* ext : {".png"})
        {
            image = ReadFile(path + ext);
            if (image)
                break;
        }
    }
    return image.release();
}

} // namespace Veze::ImageLib
