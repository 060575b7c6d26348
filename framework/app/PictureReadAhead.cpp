// Pictures decoded on workers, made into textures by the thread that asks.
#include "framework/app/PictureReadAhead.h"

#include "framework/app/ImageLoading.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <chrono>

namespace Veze
{

// The pixels as the texture takes them: a texture file's as stored, an image file's premultiplied
// and packed in place, as GetImageFromFile would make them.
struct PictureReadAhead::Picture
{
    TexturePixels mTexture;
    std::unique_ptr<ImageLib::Image> mDecoded;
};

namespace
{

// Null when GetImageFromFile would find nothing to make an image of.
std::unique_ptr<PictureReadAhead::Picture> Decode(const PictureFile& file)
{
    auto picture = std::make_unique<PictureReadAhead::Picture>();
    const char* path = file.mPath.c_str();
    if (LoadTexturePixels(path, true, &picture->mTexture) ||
        LoadTexturePixels(path, false, &picture->mTexture))
        return picture;
    // This thread's colour, as the load sets it on its own.
    ImageLib::gAlphaComposeColor = file.mAlphaColor;
    picture->mDecoded.reset(ImageLib::GetImage(file.mPath, true));
    if (!picture->mDecoded)
        return nullptr;
    PixelFormat format = file.mFormat == PixelFormat_Default ? PixelFormat_RGBA8888 : file.mFormat;
    ImageLib::Image& decoded = *picture->mDecoded;
    if (!PremultiplyAndPackPixels(decoded.GetBits(), decoded.mBits.size(), format))
        return nullptr;
    picture->mTexture.mFormat = format;
    picture->mTexture.mWidth = decoded.mWidth;
    picture->mTexture.mHeight = decoded.mHeight;
    return picture;
}

bool IsReady(const std::future<std::unique_ptr<PictureReadAhead::Picture>>& picture)
{
    return picture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

PictureReadAhead::~PictureReadAhead()
{
    Clear();
}

void PictureReadAhead::Start(const std::vector<PictureFile>& files)
{
    std::vector<PictureFile> started;
    std::vector<std::promise<std::unique_ptr<Picture>>> promises;
    {
        std::lock_guard lock(mLock);
        for (const PictureFile& file : files)
        {
            const bool known = std::any_of(mEntries.begin(), mEntries.end(),
                                           [&file](const Entry& entry) { return entry.mFile == file; }) ||
                               std::find(started.begin(), started.end(), file) != started.end();
            if (known)
                continue;
            started.push_back(file);
            promises.emplace_back();
            mEntries.push_back(Entry{file, promises.back().get_future()});
        }
        // Workers that have finished are let go.
        mWorkers.erase(
            std::remove_if(mWorkers.begin(), mWorkers.end(),
                           [](const std::future<void>& worker)
                           { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }),
            mWorkers.end());
    }
    if (started.empty())
        return;
    auto work = [files = std::move(started), promises = std::move(promises)]() mutable
    {
        for (size_t i = 0; i < files.size(); ++i)
            promises[i].set_value(Decode(files[i]));
    };
    std::future<void> worker = std::async(std::launch::async, std::move(work));
    std::lock_guard lock(mLock);
    mWorkers.push_back(std::move(worker));
}

bool PictureReadAhead::Done()
{
    std::lock_guard lock(mLock);
    return std::all_of(mEntries.begin(), mEntries.end(),
                       [](const Entry& entry) { return IsReady(entry.mPicture); });
}

void PictureReadAhead::Wait()
{
    // The workers take no lock: holding it keeps new ones from being added meanwhile.
    std::lock_guard lock(mLock);
    for (const std::future<void>& worker : mWorkers)
        worker.wait();
}

DDImage* PictureReadAhead::Take(const std::string& path, PixelFormat format)
{
    std::future<std::unique_ptr<Picture>> pending;
    {
        std::lock_guard lock(mLock);
        const PictureFile file{path, format, ImageLib::gAlphaComposeColor};
        const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                        [&file](const Entry& entry) { return entry.mFile == file; });
        if (found == mEntries.end())
            return nullptr;
        pending = std::move(found->mPicture);
        mEntries.erase(found);
    }
    const std::unique_ptr<Picture> picture = pending.get();
    if (!picture)
        return nullptr;
    TexturePixels& pixels = picture->mTexture;
    void* data = picture->mDecoded ? static_cast<void*>(picture->mDecoded->GetBits())
                                   : static_cast<void*>(pixels.mPixels.data());
    return new DDImage(pixels.mFormat, pixels.mWidth, pixels.mHeight, data);
}

void PictureReadAhead::Clear()
{
    std::vector<std::future<void>> workers;
    {
        std::lock_guard lock(mLock);
        mEntries.clear();
        workers.swap(mWorkers);
    }
    for (std::future<void>& worker : workers)
        worker.wait();
}

} // namespace Veze
