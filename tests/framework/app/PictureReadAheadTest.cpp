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

#include <memory>
#include <mutex>
#include <thread>

namespace Veze
{
namespace
{

using Test::TempDir;

class PictureReadAheadTest : public ::testing::Test
{
protected:
    std::string WritePNG(const std::string& name, int width, int height)
    {
        const std::string path = mDir.File(name);
        PngSpec png;
        png.mWidth = width;
        png.mHeight = height;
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
        texture.mPixels.assign(size_t(width) * height * GetBytesPerPixel(format), 0x5A);
        const std::string path = mDir.File(name);
        EXPECT_TRUE(WriteTextureFile(path, texture, true));
        return path;
    }

    TempDir mDir;
};

TEST_F(PictureReadAheadTest, ATakenPictureIsTheImageTheFileWouldLoadAndIsForgotten)
{
    const struct
    {
        std::string path;
        PixelFormat format;
    } cases[] = {
        {WriteTexture("atlas.txz", PixelFormat_RGBA5551, 6, 3), PixelFormat_RGBA8888},
        {WritePNG("back.png", 5, 4), PixelFormat_RGBA4444},
        {WritePNG("plain.png", 3, 2), PixelFormat_Default},
    };
    PictureReadAhead readAhead;
    for (const auto& c : cases)
        readAhead.Start({PictureFile{c.path, c.format}});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::unique_ptr<DDImage> expected(GetImageFromFile(c.path, c.format));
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
    readAhead.Start({PictureFile{picture, PixelFormat_RGBA4444}, PictureFile{mDir.File("missing.png")}});
    // Started twice, read once.
    readAhead.Start({PictureFile{picture, PixelFormat_RGBA4444}});
    EXPECT_EQ(readAhead.Take(picture, PixelFormat_RGB565), nullptr);
    // A load that composes alpha-only pictures in another colour reads the file itself.
    ImageLib::gAlphaComposeColor = 0x123456;
    EXPECT_EQ(readAhead.Take(picture, PixelFormat_RGBA4444), nullptr);
    ImageLib::gAlphaComposeColor = 0xFFFFFF;
    EXPECT_EQ(readAhead.Take(mDir.File("other.png"), PixelFormat_RGBA4444), nullptr);
    EXPECT_EQ(readAhead.Take(mDir.File("missing.png"), PixelFormat_Default), nullptr);
    std::unique_ptr<DDImage> image(readAhead.Take(picture, PixelFormat_RGBA4444));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mPixelFormat, PixelFormat_RGBA4444);
    EXPECT_EQ(readAhead.Take(picture, PixelFormat_RGBA4444), nullptr);

    readAhead.Start({PictureFile{picture, PixelFormat_RGBA4444}});
    readAhead.Clear();
    EXPECT_TRUE(readAhead.Done());
    EXPECT_EQ(readAhead.Take(picture, PixelFormat_RGBA4444), nullptr);
}

// Records which thread filled each texture and when a thread waited for its renderer.
class ThreadRecordingGL : public RecordingGLDispatch
{
public:
    void TexImage2D(unsigned target, int level, int internalFormat, int w, int h, int border, unsigned format,
                    unsigned type, const void* pixels) override
    {
        std::lock_guard lock(mLock);
        mEvents.push_back({"TexImage2D", std::this_thread::get_id()});
        RecordingGLDispatch::TexImage2D(target, level, internalFormat, w, h, border, format, type, pixels);
    }
    void Finish()
    {
        std::lock_guard lock(mLock);
        mEvents.push_back({"Finish", std::this_thread::get_id()});
    }

    struct Event
    {
        std::string mName;
        std::thread::id mThread;
        bool operator==(const Event&) const = default;
    };
    std::mutex mLock;
    std::vector<Event> mEvents;
};

TEST_F(PictureReadAheadTest, AWorkerWithAContextOfItsOwnMakesTheTextureWhileTheMainThreadDraws)
{
    const std::string picture = WritePNG("back.png", 8, 4);
    for (const bool workerContext : {true, false})
    {
        SCOPED_TRACE(workerContext ? "the host gives workers contexts" : "no worker contexts");
        ThreadRecordingGL gl;
        struct Restore
        {
            GLDispatch* mPrevious;
            ~Restore()
            {
                SetGLDispatch(mPrevious);
                GetHostServices().mThreadGLContext = ThreadGLContextHooks();
            }
        } restore{SetGLDispatch(&gl)};
        int context = 0;
        std::thread::id worker;
        int destroyed = 0;
        if (workerContext)
        {
            GetHostServices().mThreadGLContext.mCreateShared = [&]
            {
                worker = std::this_thread::get_id();
                return static_cast<void*>(&context);
            };
            GetHostServices().mThreadGLContext.mFinish = [&gl] { gl.Finish(); };
            GetHostServices().mThreadGLContext.mFinishAndDestroy = [&](void* handle)
            { destroyed += handle == &context ? 1 : 100; };
        }
        PictureReadAhead readAhead;
        {
            // The main thread holds the graphics lock through its draw: the worker needs it not.
            AutoCrit drawing(GraphicsCritSect);
            readAhead.Start({PictureFile{picture, PixelFormat_RGBA4444}});
            readAhead.Wait();
        }
        const std::unique_ptr<DDImage> image(readAhead.Take(picture, PixelFormat_RGBA4444));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 8);
        EXPECT_EQ(image->mPixelFormat, PixelFormat_RGBA4444);
        using Event = ThreadRecordingGL::Event;
        const auto filled = workerContext ? std::vector<Event>{{"TexImage2D", worker}, {"Finish", worker}}
                                          : std::vector<Event>{{"TexImage2D", std::this_thread::get_id()}};
        EXPECT_EQ(gl.mEvents, filled);
        EXPECT_EQ(destroyed, workerContext ? 1 : 0);
    }
}

} // namespace
} // namespace Veze
