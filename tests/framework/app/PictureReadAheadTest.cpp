// Pictures decoded ahead on a worker and taken as images by the file and format they were read in.
#include "framework/app/PictureReadAhead.h"

#include "framework/app/ImageLoading.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PngWriter.h"
#include "tests/support/TempDir.h"
#include "tools/resources/TextureFileWriter.h"

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
} // namespace Veze
