// Pictures decoded on workers and made into textures in the workers' own GL contexts, or by the
// thread that asks when workers have none.
#include "framework/app/PictureReadAhead.h"

#include "framework/app/ImageLoading.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/HostServices.h"

#include <algorithm>
#include <chrono>

namespace Veze
{

// The pixels as the texture takes them: a texture file's as stored, an image file's premultiplied
// and packed in place, as GetImageFromFile would make them; or, once the worker has made it, the
// image alone, with the storage of its texture when a staging context made it.
struct PictureReadAhead::Picture
{
    TexturePixels mTexture;
    std::unique_ptr<ImageLib::Image> mDecoded;
    std::unique_ptr<DDImage> mImage;
    void* mStorage = nullptr;

    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture()
    {
        // Hooks gone with their shell leave nothing to hand the storage back to.
        const auto& release = GetHostServices().mThreadGLContext.mReleaseTextureStorage;
        if (mStorage != nullptr && release)
            release(mStorage);
    }

    void* Pixels() { return mDecoded ? static_cast<void*>(mDecoded->GetBits()) : mTexture.mPixels.data(); }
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

// A worker's GL context, current on the worker while it lives: a staging context, which shares
// nothing, where the host can hand textures over, else one sharing the main one's textures; none
// when the host gives workers none.
class WorkerContext
{
public:
    WorkerContext() : mHooks(GetHostServices().mThreadGLContext)
    {
        if (mHooks.mCreateStaging && mHooks.mFinishAndDestroyStaging && mHooks.mExportTexture &&
            mHooks.mFinish)
            mStaging = mHooks.mCreateStaging();
        if (mStaging == nullptr && mHooks.mCreateShared && mHooks.mFinish)
            mContext = mHooks.mCreateShared();
    }
    ~WorkerContext()
    {
        if (mStaging != nullptr)
            mHooks.mFinishAndDestroyStaging(mStaging);
        if (mContext != nullptr && mHooks.mFinishAndDestroy)
            mHooks.mFinishAndDestroy(mContext);
    }
    WorkerContext(const WorkerContext&) = delete;
    WorkerContext& operator=(const WorkerContext&) = delete;

    // Makes the picture's texture and waits until the renderer has filled it, so that the main
    // context draws it whole; the pixels go. A staging context's texture goes too, its storage
    // kept for the thread that takes the picture; failing that, the pixels stay for it.
    void MakeImage(PictureReadAhead::Picture& picture)
    {
        if (mContext == nullptr && mStaging == nullptr)
            return;
        const TexturePixels& pixels = picture.mTexture;
        picture.mImage = std::make_unique<DDImage>(pixels.mFormat, pixels.mWidth, pixels.mHeight, picture.Pixels(),
                                                   TextureContext::WorkersOwn);
        mHooks.mFinish();
        if (mStaging != nullptr)
        {
            picture.mStorage = mHooks.mExportTexture(picture.mImage->mTexture);
            picture.mImage->DropTexture();
            if (picture.mStorage == nullptr)
            {
                picture.mImage.reset();
                return;
            }
        }
        // Freed here, off the thread that takes the picture: a large block's pages go back to the
        // system as it is freed. (Assigning {} would keep the block: it clears the vector.)
        picture.mDecoded.reset();
        std::vector<uint8_t>().swap(picture.mTexture.mPixels);
    }

private:
    ThreadGLContextHooks mHooks;
    void* mContext = nullptr;
    void* mStaging = nullptr;
};

// The texture bound in the current context takes the storage through the shell's hook.
bool ImportTexture(void* storage)
{
    const auto& import = GetHostServices().mThreadGLContext.mImportTexture;
    return import && import(storage);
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
        WorkerContext context;
        for (size_t i = 0; i < files.size(); ++i)
        {
            std::unique_ptr<Picture> picture = Decode(files[i]);
            if (picture)
                context.MakeImage(*picture);
            promises[i].set_value(std::move(picture));
        }
        // The images no one waits for any more go while the context that made them is current.
        promises.clear();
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
    if (picture->mImage && picture->mStorage != nullptr)
    {
        AutoCrit lock(GraphicsCritSect);
        // Without its storage the image has no pixels left: the caller reads the file.
        if (!picture->mImage->AttachTexture(&ImportTexture, picture->mStorage))
            return nullptr;
    }
    if (picture->mImage)
        return picture->mImage.release();
    const TexturePixels& pixels = picture->mTexture;
    return new DDImage(pixels.mFormat, pixels.mWidth, pixels.mHeight, picture->Pixels());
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
