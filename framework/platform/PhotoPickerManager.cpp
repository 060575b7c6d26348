// The photo picker's manager: the photo turned upright with the drawing transforms of a bitmap
// context (a y-up drawing space on a top-left bitmap), cut, sized and stored as JPEG.
#include "framework/platform/PhotoPickerManager.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/JpegWriter.h"
#include "framework/util/AtomicFile.h"
#include "framework/util/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace Veze
{
namespace
{

// The stored pictures' JPEG quality: the best.
constexpr int kJpegQuality = 100;

// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty. Each operation is composed
// before the transform so far, so the one added last acts on a point first.
struct Affine
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // This transform applied after `first`.
    Affine After(const Affine& first) const
    {
        return {first.a * a + first.b * c,        first.a * b + first.b * d,
                first.c * a + first.d * c,        first.c * b + first.d * d,
                first.tx * a + first.ty * c + tx, first.tx * b + first.ty * d + ty};
    }
    Affine Translate(double x, double y) const { return After({1, 0, 0, 1, x, y}); }
    Affine Scale(double x, double y) const { return After({x, 0, 0, y, 0, 0}); }
    // By quarter turns counter-clockwise in a y-up space; exact, unlike sine and cosine of pi.
    Affine Rotate(int quarterTurns) const
    {
        static constexpr double kCos[] = {1, 0, -1, 0};
        static constexpr double kSin[] = {0, 1, 0, -1};
        const int q = quarterTurns & 3;
        return After({kCos[q], kSin[q], -kSin[q], kCos[q], 0, 0});
    }
    void Apply(double x, double y, double* outX, double* outY) const
    {
        *outX = a * x + c * y + tx;
        *outY = b * x + d * y + ty;
    }
};

// The photo turned upright: the orientation's transform in a context of the output's size.
std::unique_ptr<PhotoImage> DrawUpright(const PhotoImage& image)
{
    const int o = image.mOrientation;
    const double W = image.mWidth;
    const double H = image.mHeight;
    const bool quarterTurn =
        o == PHOTO_LEFT || o == PHOTO_RIGHT || o == PHOTO_LEFT_MIRRORED || o == PHOTO_RIGHT_MIRRORED;
    Affine transform;
    switch (o)
    {
    case PHOTO_UP:
        break;
    case PHOTO_DOWN:
        transform = transform.Translate(W, H).Rotate(2);
        break;
    case PHOTO_LEFT:
        transform = transform.Translate(0, W).Rotate(3);
        break;
    case PHOTO_RIGHT:
        transform = transform.Translate(H, 0).Rotate(1);
        break;
    case PHOTO_UP_MIRRORED:
        transform = transform.Translate(W, 0).Scale(-1, 1);
        break;
    case PHOTO_DOWN_MIRRORED:
        transform = transform.Translate(0, H).Scale(1, -1);
        break;
    case PHOTO_LEFT_MIRRORED:
        transform = transform.Translate(H, W).Scale(-1, 1).Rotate(3);
        break;
    case PHOTO_RIGHT_MIRRORED:
        transform = transform.Scale(-1, 1).Rotate(1);
        break;
    default:
        return nullptr;
    }
    auto upright = std::make_unique<PhotoImage>();
    upright->mWidth = quarterTurn ? image.mHeight : image.mWidth;
    upright->mHeight = quarterTurn ? image.mWidth : image.mHeight;
    upright->mBits.assign(image.mBits.size(), 0);
    // The context's drawing space made y-up: mirrored across its vertical middle for the plain
    // quarter turns, across its horizontal middle for the rest. The flip spans the output's height,
    // which for the mirrored quarter turns is the photo's width: a flip by the photo's height
    // would shift a photo that is not square off the output.
    Affine context;
    if (o == PHOTO_LEFT || o == PHOTO_RIGHT)
        context = context.Scale(-1, 1).Translate(-H, 0);
    else
        context = context.Scale(1, -1).Translate(0, -upright->mHeight);
    // The bitmap drawn into (0, 0, W, H) of the y-up space, its top row at the top: each pixel's
    // centre goes through the transform, then the context's flip.
    for (int j = 0; j < image.mHeight; ++j)
        for (int i = 0; i < image.mWidth; ++i)
        {
            double x = 0, y = 0;
            transform.Apply(i + 0.5, H - j - 0.5, &x, &y);
            context.Apply(x, y, &x, &y);
            const int column = static_cast<int>(std::floor(x));
            const int row = static_cast<int>(std::floor(y));
            if (column >= 0 && column < upright->mWidth && row >= 0 && row < upright->mHeight)
                upright->mBits[size_t(row) * size_t(upright->mWidth) + size_t(column)] =
                    image.mBits[size_t(j) * size_t(image.mWidth) + size_t(i)];
        }
    return upright;
}

// A float edge that lies within rounding of a whole pixel counts as that pixel.
double Snap(double value)
{
    const double whole = std::round(value);
    return std::fabs(value - whole) < 1e-3 ? whole : value;
}

} // namespace

PhotoPickerManager& PhotoPickerManager::GetManager()
{
    static PhotoPickerManager singleton;
    return singleton;
}

void PhotoPickerManager::SelectionDone(void* image, void* editingInfo)
{
    const auto* photo = static_cast<const PhotoImage*>(image);
    for (const IMAGE_PICKER_DESTINATION& destination : mDestinations)
    {
        // A destination whose image cannot be made or encoded writes no file; the others still go.
        const std::unique_ptr<PhotoImage> stored =
            photo != nullptr ? GetImageForDestination(*photo, destination) : nullptr;
        if (stored == nullptr)
            continue;
        std::vector<uint8_t> rgb;
        rgb.reserve(stored->mBits.size() * 3);
        for (const uint32_t pixel : stored->mBits)
            rgb.insert(rgb.end(), {uint8_t(pixel), uint8_t(pixel >> 8), uint8_t(pixel >> 16)});
        const std::vector<uint8_t> jpeg = EncodeJPEG(stored->mWidth, stored->mHeight, rgb, kJpegQuality);
        const std::string path = destination.mPath + ".jpg";
        LogFormat(LogLevel::Debug, "platform", "Saving to %s", path.c_str());
        if (!jpeg.empty() && !WriteFileAtomically(path, jpeg.data(), jpeg.size(), kDocumentFileMode))
            Log(LogLevel::Error, "platform", "Photo picker: cannot write " + path);
    }
    if (gVezeAppBase != nullptr)
        gVezeAppBase->ImagePickerDone();
}

void PhotoPickerManager::SelectionCancelled()
{
    if (gVezeAppBase != nullptr)
        gVezeAppBase->ImagePickerCancelled();
}

std::unique_ptr<PhotoImage> GetImageForDestination(const PhotoImage& image,
                                                   const IMAGE_PICKER_DESTINATION& destination)
{
    if (destination.mWidth <= 0 || destination.mHeight <= 0)
        return nullptr;
    const std::unique_ptr<PhotoImage> upright = DrawUpright(image);
    if (upright == nullptr)
        return nullptr;
    const float W2 = static_cast<float>(upright->mWidth);
    const float H2 = static_cast<float>(upright->mHeight);
    const float r = static_cast<float>(destination.mWidth) / static_cast<float>(destination.mHeight);
    float width = 0.0f;
    float height = 0.0f;
    if (destination.mWidth > destination.mHeight)
    {
        width = std::min(static_cast<float>(destination.mWidth), W2);
        height = width / r;
    }
    else
    {
        height = std::min(static_cast<float>(destination.mHeight), H2);
        width = height * r;
    }
    // The cut covers the whole pixels its rectangle touches, within the photo.
    const double left = W2 / 2 - width / 2;
    const double top = H2 / 2 - height / 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(Snap(left))));
    const int y0 = std::max(0, static_cast<int>(std::floor(Snap(top))));
    const int x1 = std::min(upright->mWidth, static_cast<int>(std::ceil(Snap(left + width))));
    const int y1 = std::min(upright->mHeight, static_cast<int>(std::ceil(Snap(top + height))));
    if (x1 <= x0 || y1 <= y0)
        return nullptr;
    auto cut = std::make_unique<PhotoImage>();
    cut->mWidth = x1 - x0;
    cut->mHeight = y1 - y0;
    cut->mBits.reserve(size_t(cut->mWidth) * size_t(cut->mHeight));
    for (int y = y0; y < y1; ++y)
    {
        const auto row = upright->mBits.begin() + std::ptrdiff_t(y) * upright->mWidth;
        cut->mBits.insert(cut->mBits.end(), row + x0, row + x1);
    }
    return ResizeImage(std::move(cut), destination.mWidth, destination.mHeight);
}

std::unique_ptr<PhotoImage> ResizeImage(std::unique_ptr<PhotoImage> image, int width, int height)
{
    if (image == nullptr || (image->mWidth == width && image->mHeight == height))
        return image;
    if (width <= 0 || height <= 0 || image->mWidth <= 0 || image->mHeight <= 0)
        return nullptr;
    auto resized = std::make_unique<PhotoImage>();
    resized->mWidth = width;
    resized->mHeight = height;
    resized->mBits.resize(size_t(width) * size_t(height));
    // Each pixel's centre mapped into the image and sampled between its four nearest pixels.
    const double scaleX = static_cast<double>(image->mWidth) / width;
    const double scaleY = static_cast<double>(image->mHeight) / height;
    const auto at = [&](int x, int y)
    {
        x = std::clamp(x, 0, image->mWidth - 1);
        y = std::clamp(y, 0, image->mHeight - 1);
        return image->mBits[size_t(y) * size_t(image->mWidth) + size_t(x)];
    };
    for (int y = 0; y < height; ++y)
    {
        const double sy = (y + 0.5) * scaleY - 0.5;
        const int y0 = static_cast<int>(std::floor(sy));
        const double fy = sy - y0;
        for (int x = 0; x < width; ++x)
        {
            const double sx = (x + 0.5) * scaleX - 0.5;
            const int x0 = static_cast<int>(std::floor(sx));
            const double fx = sx - x0;
            const uint32_t p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1),
                           p11 = at(x0 + 1, y0 + 1);
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8)
            {
                const auto channel = [shift](uint32_t p) { return static_cast<double>((p >> shift) & 0xFF); };
                const double top = channel(p00) + (channel(p10) - channel(p00)) * fx;
                const double bottom = channel(p01) + (channel(p11) - channel(p01)) * fx;
                pixel |= static_cast<uint32_t>(std::lround(top + (bottom - top) * fy)) << shift;
            }
            resized->mBits[size_t(y) * size_t(width) + size_t(x)] = pixel;
        }
    }
    return resized;
}

int ReadExifOrientation(const std::vector<uint8_t>& jpeg)
{
    // The EXIF values 1 to 8 (the first row and column of the stored bitmap as seen upright) as
    // the picker's orientations.
    static constexpr int kFromExif[] = {PHOTO_UP,
                                        PHOTO_UP,
                                        PHOTO_UP_MIRRORED,
                                        PHOTO_DOWN,
                                        PHOTO_DOWN_MIRRORED,
                                        PHOTO_LEFT_MIRRORED,
                                        PHOTO_RIGHT,
                                        PHOTO_RIGHT_MIRRORED,
                                        PHOTO_LEFT};
    const size_t size = jpeg.size();
    if (size < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return PHOTO_UP;
    size_t at = 2;
    // The segments before the image data; the EXIF block is an APP1 segment among them.
    while (at + 4 <= size && jpeg[at] == 0xFF)
    {
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xD8 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7))
        {
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (length < 2 || at + 2 + length > size)
            break;
        const size_t begin = at + 4;
        const size_t end = at + 2 + length;
        static constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == 0xE1 && end - begin >= 14 &&
            std::equal(kExif, kExif + 6, jpeg.begin() + std::ptrdiff_t(begin)))
        {
            const size_t tiff = begin + 6;
            const bool little = jpeg[tiff] == 'I' && jpeg[tiff + 1] == 'I';
            if (!little && !(jpeg[tiff] == 'M' && jpeg[tiff + 1] == 'M'))
                return PHOTO_UP;
            const auto read16 = [&](size_t p) -> uint32_t {
                return little ? uint32_t(jpeg[p]) | uint32_t(jpeg[p + 1]) << 8
                              : uint32_t(jpeg[p]) << 8 | jpeg[p + 1];
            };
            const auto read32 = [&](size_t p) -> uint32_t
            { return little ? read16(p) | read16(p + 2) << 16 : read16(p) << 16 | read16(p + 2); };
            const uint32_t ifd = read32(tiff + 4);
            if (ifd > end - tiff || end - tiff - ifd < 2)
                return PHOTO_UP;
            const size_t entries = tiff + ifd + 2;
            const uint32_t count = read16(tiff + ifd);
            for (uint32_t e = 0; e < count && entries + size_t(e + 1) * 12 <= end; ++e)
            {
                const size_t entry = entries + size_t(e) * 12;
                // The orientation: one SHORT, its value in the entry itself.
                if (read16(entry) == 0x0112 && read16(entry + 2) == 3)
                {
                    const uint32_t value = read16(entry + 8);
                    return value >= 1 && value <= 8 ? kFromExif[value] : PHOTO_UP;
                }
            }
            return PHOTO_UP;
        }
        at = end;
    }
    return PHOTO_UP;
}

std::unique_ptr<PhotoImage> ReadPickedPhoto(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        *error = "cannot open " + path;
        return nullptr;
    }
    // The EXIF block comes among the first segments, and a segment holds at most 64 KB.
    std::vector<uint8_t> head(256 * 1024);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    in.close();
    const auto startsWith = [&head](std::initializer_list<uint8_t> magic)
    { return head.size() >= magic.size() && std::equal(magic.begin(), magic.end(), head.begin()); };
    std::unique_ptr<ImageLib::Image> bitmap;
    int orientation = PHOTO_UP;
    if (startsWith({0xFF, 0xD8, 0xFF}))
    {
        bitmap.reset(ImageLib::GetJPEGImage(path));
        orientation = ReadExifOrientation(head);
    }
    else if (startsWith({0x89, 'P', 'N', 'G'}))
        bitmap.reset(ImageLib::GetPNGImage(path));
    else if (startsWith({'G', 'I', 'F', '8'}))
        bitmap.reset(ImageLib::GetGIFImage(path));
    else if (path.size() > 4 && (path.ends_with(".tga") || path.ends_with(".TGA")))
        bitmap.reset(ImageLib::GetTGAImage(path));
    else
    {
        *error = path + " is not a picture (JPEG, PNG, GIF or TGA)";
        return nullptr;
    }
    if (bitmap == nullptr || bitmap->mWidth <= 0 || bitmap->mHeight <= 0)
    {
        *error = "cannot read the picture " + path;
        return nullptr;
    }
    auto photo = std::make_unique<PhotoImage>();
    photo->mWidth = bitmap->mWidth;
    photo->mHeight = bitmap->mHeight;
    photo->mBits = std::move(bitmap->mBits);
    photo->mOrientation = orientation;
    return photo;
}

} // namespace Veze
