// The path-taking forms of the image readers: each opens the file, hands it to its reader and
// closes it on every path.
#include "framework/graphics/ImageLib.h"

namespace Veze::ImageLib
{

namespace
{

Image* ReadFileWith(const std::string& path, Image* (*reader)(std::FILE*))
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    Image* image = reader(file);
    std::fclose(file);
    return image;
}

} // namespace

Image* GetPNGImage(const std::string& path)
{
    return ReadFileWith(path, ReadPNGImage);
}
Image* GetJPEGImage(const std::string& path)
{
    return ReadFileWith(path, ReadJPEGImage);
}
Image* GetGIFImage(const std::string& path)
{
    return ReadFileWith(path, ReadGIFImage);
}
Image* GetTGAImage(const std::string& path)
{
    return ReadFileWith(path, ReadTGAImage);
}

} // namespace Veze::ImageLib
