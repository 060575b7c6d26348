// Pictures decoded ahead on a worker and taken as images by the file and format they were read in.
#include "framework/app/PictureReadAhead.h"

#include "framework/app/ImageLoading.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PngWriter.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/HostServices.h"
#include "tests/support/TempDir.h"
#include "tools/resources/TextureFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

namespace Veze
{
namespace
{

using Test::TempDir;

// Writes small picture files into a directory of its own, so that each test decodes real files
// through the same path a game load would take.
class PictureReadAheadTest : public ::testing::Test
{
protected:
    std::string WritePNG(const std::string& name, int width, int height)
    {
        const std::string path = mDir.File(name);
        PngSpec png;
        png.mWidth = width;
        png.mHeight = height;
        // Four bytes a pixel, so 5 by 4 needs 80. The cast makes the whole product size_t rather
        // than int.
        png.mPixels.assign(size_t(width) * height * 4, 0x80);
        Veze::WritePNG(path, png);
        return path;
    }

    std::string WriteTexture(const std::string& name, PixelFormat format, int width, int height)
    {
        TexturePixels texture;
        texture.mFormat = format;
        texture.mWidth = width;
        texture.mHeight = height;
        // The byte count follows the format: 6 by 3 in RGBA5551, at two bytes a pixel, is 36
        // bytes.
        texture.mPixels.assign(size_t(width) * height * GetBytesPerPixel(format), 0x5A);
        const std::string path = mDir.File(name);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WriteTextureFile(path, texture, true));
        return path;
    }

    TempDir mDir;
};

TEST_F(PictureReadAheadTest, ATakenPictureIsTheImageTheFileWouldLoadAndIsForgotten)
{
    // The first file is stored in one format and asked for in another. The result is compared with
    // a direct load rather than with a fixed format, so both paths have to convert alike.
    const struct
    {
        std::string path;
        PixelFormat format;
    } cases[] = {
        {WriteTexture("atlas.txz", PixelFormat_RGBA5551, 6, 3), PixelFormat_RGBA8888},
        {WritePNG("back.png", 5, 4), PixelFormat_RGBA4444},
        {WritePNG("plain.png", 3, 2), PixelFormat_Default},
    };
    // All three reads are started before any is taken, and no Wait comes between, so Take has to
    // cope with a picture that is still being decoded.
    PictureReadAhead readAhead;
    for (const auto& c : cases)
        readAhead.Start({PictureFile{c.path, c.format}});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::unique_ptr<DDImage> expected(GetImageFromFile(c.path, c.format));
        // The caller owns what Take returns, hence the unique_ptr. Taking also removes the entry,
        // which is why a second Take of the same file and format gives null.
        const std::unique_ptr<DDImage> taken(readAhead.Take(c.path, c.format));
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->GetWidth(), expected->GetWidth());
        EXPECT_EQ(taken->GetHeight(), expected->GetHeight());
        EXPECT_EQ(taken->mPixelFormat, expected->mPixelFormat);
        // Once taken, the file loads as usual again.
        EXPECT_EQ(readAhead.Take(c.path, c.format), nullptr);
    }
    EXPECT_TRUE(readAhead.Done());
}

TEST_F(PictureReadAheadTest, OnlyTheFileInItsFormatIsTakenAndAFailureLeavesTheLoadToTheCaller)
{
    const std::string picture = WritePNG("back.png", 4, 4);
    PictureReadAhead readAhead;
    // The second entry names no format and is asked for below with PixelFormat_Default. Its file
    // does not exist, so its decode fails.
    readAhead.Start({PictureFile{picture, PixelFormat_RGBA4444}, PictureFile{mDir.File("missing.png")}});
    // Started twice, read once.
    readAhead.Start({PictureFile{picture, PixelFormat_RGBA4444}});
    // A refused Take must not use up the picture: the same file is still there for the matching
    // Take further down.
    EXPECT_EQ(readAhead.Take(picture, PixelFormat_RGB565), nullptr);
    // A load that composes alpha-only pictures in another colour reads the file itself.
    ImageLib::gAlphaComposeColor = 0x123456;
    EXPECT_EQ(readAhead.Take(picture, PixelFormat_RGBA4444), nullptr);
    // The colour is global. Left changed, it would make the matching Take below return null as
    // well.
    ImageLib::gAlphaComposeColor = 0xFFFFFF;
    EXPECT_EQ(readAhead.Take(mDir.File("other.png"), PixelFormat_RGBA4444), nullptr);
    EXPECT_EQ(readAhead.Take(mDir.File("missing.png"), PixelFormat_Default), nullptr);
    std::unique_ptr<DDImage> image(readAhead.Take(picture, PixelFormat_RGBA4444));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mPixelFormat, PixelFormat_RGBA4444);
    // Null here shows that the second Start of the same file added no second picture.
    EXPECT_EQ(readAhead.Take(picture, PixelFormat_RGBA4444), nullptr);

    readAhead.Start({PictureFile{picture, PixelFormat_RGBA4444}});
    // Clear drops a picture whether or not its decode has finished, so nothing is pending and
    // nothing can be taken afterwards.
    readAhead.Clear();
    EXPECT_TRUE(readAhead.Done());
    EXPECT_EQ(readAhead.Take(picture, PixelFormat_RGBA4444), nullptr);
}

// Records which thread filled, deleted and handed over each texture, and when a thread waited for
// its renderer.
class ThreadRecordingGL : public RecordingGLDispatch
{
public:
    void TexImage2D(unsigned target, int level, int internalFormat, int w, int h, int border, unsigned format,
                    unsigned type, const void* pixels) override
    {
        Note("TexImage2D");
        RecordingGLDispatch::TexImage2D(target, level, internalFormat, w, h, border, format, type, pixels);
    }
    void DeleteTextures(int n, const unsigned* names) override
    {
        Note("DeleteTextures");
        RecordingGLDispatch::DeleteTextures(n, names);
    }
    void Note(const std::string& name)
    {
        // The worker and the main thread both report here, so the list is changed only under the
        // lock.
        std::lock_guard lock(mLock);
        mEvents.push_back({name, std::this_thread::get_id()});
    }

    struct Event
    {
        std::string mName;
        std::thread::id mThread;
        // Comparing name and thread together lets a test check a whole event list at once,
        // including its order.
        bool operator==(const Event&) const = default;
    };
    std::mutex mLock;
    std::vector<Event> mEvents;
};

// The worker contexts a host gives: none, ones that share the main one's textures, or staging
// contexts whose textures it hands over (each step of the hand-over may fail).
enum class WorkerContexts
{
    None,
    Shared,
    Staging,
};

// Installs the recording dispatch and the chosen context hooks in the global host services for as
// long as it lives. The hooks hold this object and the dispatch by reference, so it is declared
// before the PictureReadAhead that uses it and is destroyed after it, and it cannot be copied.
struct FakeHost
{
    explicit FakeHost(ThreadRecordingGL& gl, WorkerContexts contexts) : mPrevious(SetGLDispatch(&gl))
    {
        ThreadGLContextHooks& hooks = GetHostServices().mThreadGLContext;
        hooks.mFinish = [&gl] { gl.Note("Finish"); };
        if (contexts == WorkerContexts::Shared)
        {
            hooks.mCreateShared = [this]
            {
                // The create hook runs on the thread that will use the context, which is how the
                // tests learn the worker's id.
                mWorker = std::this_thread::get_id();
                return static_cast<void*>(&mContext);
            };
            // A wrong handle adds 100 instead of 1, so a check for exactly 1 catches both a second
            // destroy and a foreign context. mReleased counts storage the same way.
            hooks.mFinishAndDestroy = [this](void* handle) { mDestroyed += handle == &mContext ? 1 : 100; };
        }
        // Shared and None stop here. None leaves both create hooks empty, so the worker has no
        // context and can only decode.
        if (contexts != WorkerContexts::Staging)
            return;
        hooks.mCreateStaging = [this]
        {
            mWorker = std::this_thread::get_id();
            return static_cast<void*>(&mContext);
        };
        hooks.mFinishAndDestroyStaging = [this](void* handle)
        { mDestroyed += handle == &mContext ? 1 : 100; };
        hooks.mExportTexture = [this, &gl](unsigned texture)
        {
            gl.Note("Export");
            mExported = texture;
            // The failure flags are read when the hook runs, so a test can set them after building
            // the host.
            return mExportFails ? nullptr : static_cast<void*>(&mStorage);
        };
        hooks.mImportTexture = [this, &gl](void* storage)
        {
            gl.Note("Import");
            // Import acts on the texture bound at that moment, so the taker has to create and bind
            // its own texture first. Foreign storage is recorded as 0.
            mImportedInto = storage == &mStorage ? gl.mBoundTexture : 0;
            return !mImportFails;
        };
        hooks.mReleaseTextureStorage = [this](void* storage) { mReleased += storage == &mStorage ? 1 : 100; };
    }
    ~FakeHost()
    {
        SetGLDispatch(mPrevious);
        // Empty hooks go back in, since the installed ones refer to objects that are about to
        // disappear.
        GetHostServices().mThreadGLContext = ThreadGLContextHooks();
    }
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    GLDispatch* mPrevious;
    int mContext = 0;
    int mStorage = 0;
    std::thread::id mWorker;
    int mDestroyed = 0;
    unsigned mExported = 0;
    unsigned mImportedInto = 0;
    int mReleased = 0;
    bool mExportFails = false;
    bool mImportFails = false;
};

TEST_F(PictureReadAheadTest, AWorkerWithAContextOfItsOwnMakesTheTextureWhileTheMainThreadDraws)
{
    const std::string picture = WritePNG("back.png", 8, 4);
    using Event = ThreadRecordingGL::Event;
    const std::thread::id main = std::this_thread::get_id();
    for (const WorkerContexts contexts :
         {WorkerContexts::Staging, WorkerContexts::Shared, WorkerContexts::None})
    {
        SCOPED_TRACE(int(contexts));
        ThreadRecordingGL gl;
        FakeHost host(gl, contexts);
        PictureReadAhead readAhead;
        {
            // The main thread holds the graphics lock through its draw: the worker needs it not.
            AutoCrit drawing(GraphicsCritSect);
            readAhead.Start({PictureFile{picture, PixelFormat_RGBA4444}});
            // Wait runs with the graphics lock still held, so a worker that asked for that lock
            // would hang the test here.
            readAhead.Wait();
        }
        const std::unique_ptr<DDImage> image(readAhead.Take(picture, PixelFormat_RGBA4444));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 8);
        EXPECT_EQ(image->mPixelFormat, PixelFormat_RGBA4444);
        // Under None no create hook ran and this id stays empty; that case expects main thread
        // events only.
        const std::thread::id worker = host.mWorker;
        std::vector<Event> expected;
        switch (contexts)
        {
        case WorkerContexts::Staging:
            // The staging context's own texture goes once its storage is out; the taker's texture
            // takes the storage.
            expected = {{"TexImage2D", worker},
                        {"Finish", worker},
                        {"Export", worker},
                        {"DeleteTextures", worker},
                        {"Import", main}};
            EXPECT_NE(host.mImportedInto, 0u);
            EXPECT_EQ(image->mTexture, host.mImportedInto);
            EXPECT_NE(image->mTexture, host.mExported);
            EXPECT_TRUE(image->mOwnsTexture);
            break;
        case WorkerContexts::Shared:
            expected = {{"TexImage2D", worker}, {"Finish", worker}};
            break;
        case WorkerContexts::None:
            expected = {{"TexImage2D", main}};
            break;
        }
        // The image is still alive here, so the deletion of its own texture is not in the list. It
        // goes at the end of the turn, while the recording dispatch is still installed.
        EXPECT_EQ(gl.mEvents, expected);
        EXPECT_EQ(host.mDestroyed, contexts == WorkerContexts::None ? 0 : 1);
        // The storage is released even after a successful import: importing does not take over the
        // handle.
        EXPECT_EQ(host.mReleased, contexts == WorkerContexts::Staging ? 1 : 0);
    }
}

TEST_F(PictureReadAheadTest, AStagedTextureThatCannotBeHandedOverIsMadeOrReadAgainAndItsStorageLetGo)
{
    const std::string picture = WritePNG("back.png", 8, 4);
    const std::thread::id main = std::this_thread::get_id();
    // Once the storage is exported the decoded pixels are no longer there to fall back on, so a
    // failed import yields no image and the caller has to load the file. A failed export keeps the
    // pixels, and the taker uploads them itself with nothing to release.
    const struct
    {
        const char* mName;
        bool mExportFails;
        bool mImportFails;
        bool mTaken;
        // What the taker gets, and whether it made the texture from the decoded pixels.
        bool mImage;
        bool mMadeByTaker;
        int mReleased;
    } cases[] = {
        {"export fails: the pixels stay", true, false, true, true, true, 0},
        {"import fails: the file is read again", false, true, true, false, false, 1},
        {"never taken", false, false, false, false, false, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        ThreadRecordingGL gl;
        FakeHost host(gl, WorkerContexts::Staging);
        host.mExportFails = c.mExportFails;
        host.mImportFails = c.mImportFails;
        {
            // The inner block destroys the read-ahead before the counts are checked. In the last
            // case that destruction is what releases the storage nobody took.
            PictureReadAhead readAhead;
            readAhead.Start({PictureFile{picture, PixelFormat_RGBA4444}});
            readAhead.Wait();
            if (c.mTaken)
            {
                const std::unique_ptr<DDImage> image(readAhead.Take(picture, PixelFormat_RGBA4444));
                EXPECT_EQ(image != nullptr, c.mImage);
                if (image)
                {
                    EXPECT_EQ(image->GetWidth(), 8);
                }
            }
        }
        // An upload on the main thread can only come from Take, because the worker uploads under
        // its own id.
        const ThreadRecordingGL::Event madeByTaker{"TexImage2D", main};
        EXPECT_EQ(std::count(gl.mEvents.begin(), gl.mEvents.end(), madeByTaker), c.mMadeByTaker ? 1 : 0);
        EXPECT_EQ(host.mReleased, c.mReleased);
        EXPECT_EQ(host.mDestroyed, 1);
    }
}

} // namespace
} // namespace Veze
