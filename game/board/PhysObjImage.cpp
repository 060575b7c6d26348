// Board object images: finding an object's image by name (the level prop images, else the image
// files of the bundle) and drawing it in board units with offset, rotation, mirroring and the
// partial wipes of the polygons.
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/PathUtil.h"
#include "game/board/PhysObj.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/ResourceIds.h"

#include <cstring>

namespace Veze
{

namespace
{

// Resolves an object's image name to a bitmap and draws it centred on a board position. LoadImage
// first matches the bare file name against a fixed table of resource ids, then looks for image
// files through the image manager, and leaves the result in mImage. The DrawImage overloads read
// that pointer and the image's size without a null test, so a successful load must come first.
// They add the object's offset in board units before converting to screen units.
struct LevelImage
{
    const char* mName;
    int mId;
};

constexpr LevelImage kLevelImages[] = {
    {"bonusbumper", IMAGE_LEVEL_BONUSBUMPER_ID},   {"bonushole", IMAGE_LEVEL_BONUSHOLE_ID},
    {"bumpera", IMAGE_LEVEL_BUMPERA_ID},           {"bumperb", IMAGE_LEVEL_BUMPERB_ID},
    {"bumperc", IMAGE_LEVEL_BUMPERC_ID},           {"catchera", IMAGE_LEVEL_CATCHERA_ID},
    {"catcherb", IMAGE_LEVEL_CATCHERB_ID},         {"catcherc", IMAGE_LEVEL_CATCHERC_ID},
    {"catchercover", IMAGE_LEVEL_CATCHERCOVER_ID}, {"cobratreats", IMAGE_LEVEL_COBRATREATS_ID},
    {"leftbumper", IMAGE_LEVEL_LEFTBUMPER_ID},     {"lobsterclawl", IMAGE_LEVEL_LOBSTERCLAWL_ID},
    {"lobsterclawr", IMAGE_LEVEL_LOBSTERCLAWR_ID}, {"rightbumper", IMAGE_LEVEL_RIGHTBUMPER_ID},
};

// Image names come from level files, saved games and replays: a name is used only when it stays
// inside the resource folder (relative, no ".." part, no NUL).
bool IsSafeImageName(const std::string& name)
{
    if (name.empty() || name.find('\0') != std::string::npos || name[0] == '/' || name[0] == '\\')
        return false;
    size_t start = 0;
    // The bound includes name.size() so that an empty last part is still visited. "a/../b" yields
    // the parts "a" and "..", and stops there with false, while "a..b" is one part and passes.
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

// The part after the last "/" or backslash.
std::string FilePart(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The flag is reset on each call, so after a fallback lookup it describes the last path tried.
// Without an image manager the result is null.
Image* GetCachedImage(const std::string& path, bool& wasCached)
{
    ImageMgr* imageMgr = GetImageMgr();
    wasCached = false;
    return imageMgr != nullptr ? imageMgr->GetImage(path, &wasCached, true) : nullptr;
}

std::string EmittersFolder()
{
    return GetResourceDir() + "images/" + VezeAppBase::mResPathPrefix + "emitters/";
}

} // namespace

bool PhysObj::LoadImage()
{
    // An empty name returns before DeleteImage, so an image already set stays in place.
    if (mImageName.empty())
        return false;
    DeleteImage();

    // The table is matched before the path check because a hit uses a resource id and no path is
    // built from the name.
    const std::string fileName = GetFileName(mImageName);
    for (const LevelImage& entry : kLevelImages)
    {
        if (fileName == entry.mName)
        {
            mImage = GetImageById(entry.mId);
            return mImage != nullptr;
        }
    }

    if (!IsSafeImageName(mImageName))
        return false;
    // A bare name is looked up in the emitters folder. A name with folders is tried below the
    // resource folder first, then by its last part in the emitters folder.
    if (mImageName.find_first_of("/\\") == std::string::npos)
    {
        mImage = GetCachedImage(EmittersFolder() + mImageName, mImageCached);
    }
    else
    {
        mImage = GetCachedImage(GetResourceDir() + mImageName, mImageCached);
        if (mImage == nullptr)
            mImage = GetCachedImage(EmittersFolder() + FilePart(mImageName), mImageCached);
    }
    return mImage != nullptr;
}

void PhysObj::DrawImage(Graphics* g, Image* image, float x, float y, float rot, bool smooth, bool mirror)
{
    const float w = static_cast<float>(image->GetWidth());
    const float h = static_cast<float>(image->GetHeight());
    const float px = BoardToScreen(x + mImageDX) - w / 2;
    const float py = BoardToScreen(y + mImageDY) - h / 2;
    const TRect<int> source(0, 0, image->GetWidth(), image->GetHeight());

    // The mirrored branch returns before the angle is worked out, so neither rot nor mImageRot
    // affects a mirrored image.
    if (mirror)
    {
        if (smooth && g->Is3D())
        {
            Transform transform;
            transform.Scale(-1, 1);
            g->DrawImageTransformF(image, transform, px + w / 2, py + h / 2);
        }
        else
        {
            g->DrawImageMirror(image, static_cast<int>(px), static_cast<int>(py), true);
        }
        return;
    }

    const float angle = rot + mImageRot;
    if (angle == 0)
    {
        if (smooth)
            g->DrawImageF(image, px, py, source);
        else
            g->DrawImage(image, static_cast<int>(px), static_cast<int>(py));
        return;
    }
    // Offset images turn about the board position, not about their own centre.
    g->DrawImageRotatedF(image, px, py, angle, w / 2 - BoardToScreen(mImageDX),
                         h / 2 - BoardToScreen(mImageDY), &source);
}

void PhysObj::DrawImage(Graphics* g, float x, float y, float rot, bool smooth, bool mirror)
{
    DrawImage(g, mImage, x, y, rot, smooth, mirror);
}

// Draws part of mImage for a wipe. The low byte of mode selects which part is shown and where it
// lands; bit 0x100 selects whether fraction is the visible share or the hidden one.
void PhysObj::DrawImage(Graphics* g, float x, float y, float rot, bool smooth, int mode, float fraction)
{
    const int w = mImage->GetWidth();
    const int h = mImage->GetHeight();
    float px = BoardToScreen(x + mImageDX) - static_cast<float>(w) / 2;
    float py = BoardToScreen(y + mImageDY) - static_cast<float>(h) / 2;

    float f = ClampRange(fraction, 0.0f, 1.0f);
    // Without bit 0x100 a fraction of 0.25 leaves f at 0.75, so a 100 wide image shows 75 columns;
    // with the bit it shows 25.
    if ((mode & 0x100) == 0)
        f = 1 - f;
    const int kind = mode & 0xFF;
    const int vw = static_cast<int>(static_cast<float>(w) * f);
    const int vh = static_cast<int>(static_cast<float>(h) * f);
    TRect<int> source(0, 0, vw, h);
    switch (kind)
    {
    // The right-hand columns stay where they are in the full image: with w 100 and vw 40, columns
    // from 60 on are drawn at px + 60.
    case 2:
        source.mX = w - vw;
        px += static_cast<float>(w - vw);
        break;
    // The same right-hand columns, but drawn from the image's left edge, so the picture slides as
    // f changes.
    case 3:
        source.mX = w - vw;
        break;
    // The left-hand columns pushed against the right edge, the counterpart of kind 3.
    case 4:
        px += static_cast<float>(w - vw);
        break;
    case 5:
        source.mX = (w - vw) / 2;
        px += static_cast<float>((w - vw) / 2);
        break;
    case 6:
        source = TRect<int>(0, h - vh, w, vh);
        py += static_cast<float>(h - vh);
        break;
    // The top rows drawn against the bottom edge, whereas kind 6 keeps the bottom rows in place.
    case 7:
        source = TRect<int>(0, 0, w, vh);
        py += static_cast<float>(h - vh);
        break;
    case 8:
        source = TRect<int>(0, 0, w, h);
        break;
    default:
        break;
    }

    const float angle = rot + mImageRot;
    if (angle == 0)
    {
        if (smooth)
            g->DrawImageF(mImage, px, py, source);
        else
            g->DrawImage(mImage, static_cast<int>(px), static_cast<int>(py), source);
        return;
    }
    g->DrawImageRotatedF(mImage, px, py, angle, static_cast<float>(w) / 2 - BoardToScreen(mImageDX),
                         static_cast<float>(h) / 2 - BoardToScreen(mImageDY), &source);
}

} // namespace Veze
