// Fonts for tests: a renderer on the recording GL, glyph images handed out through the font image hook,
// descriptors written to a temporary folder, and the standard output a load prints.
#pragma once

#include "RecordingFixture.h"

#include "framework/graphics/FontData.h"
#include "framework/graphics/FontImageSource.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Veze::Test
{

// An image without a texture of its own, enough for rectangles and texture coordinates.
inline void ShapeImage(Image& image, int w, int h, unsigned texture = 5)
{
    image.mWidth = w;
    image.mHeight = h;
    image.mFullWidth = w;
    image.mFullHeight = h;
    image.mMaxU = 1;
    image.mMaxV = 1;
    image.mTexture = texture;
}

// Answers every font image request with one glyph image of 256 x 64 (or none) and records the
// requests.
class FontImages
{
public:
    FontImages()
    {
        ShapeImage(mImage, 256, 64);
        mEntry.mImage = &mImage;
        mPrevious = SetFontImageLoader(
            [this](VezeAppBase*, const std::string& path, PixelFormat format)
            {
                mRequests.push_back(path);
                mFormats.push_back(int(format));
                return mAvailable ? SharedImageRef(&mEntry) : SharedImageRef();
            });
        mPreviousDir = SetFontResourceDirFinder([](VezeAppBase*) { return std::string("res/"); });
    }
    ~FontImages()
    {
        SetFontImageLoader(mPrevious);
        SetFontResourceDirFinder(mPreviousDir);
    }
    FontImages(const FontImages&) = delete;
    FontImages& operator=(const FontImages&) = delete;

    DDImage mImage;
    SharedImage mEntry;
    bool mAvailable = true;
    std::vector<std::string> mRequests;
    std::vector<int> mFormats;

private:
    FontImageLoader mPrevious;
    FontResourceDirFinder mPreviousDir;
};

// Fonts made without an application object.
inline VezeAppBase* const kNoApp = nullptr;

// The character codes of a layer's table in order.
inline std::vector<int> Codes(const FontLayer& layer)
{
    std::vector<int> codes;
    for (const CharData& entry : layer.mCharData)
        codes.push_back(entry.mChar);
    return codes;
}

// A renderer on the recording GL, glyph images and a folder for font files.
class FontFixture : public RecordingFixture
{
protected:
    // Writes the descriptor and loads it into a new font data object; mOutput gets what the load
    // printed.
    std::unique_ptr<FontData> LoadDescriptor(const std::string& text, const std::string& name = "font.txt")
    {
        const std::string path = mDir.File(name);
        WriteFile(path, text);
        auto data = std::make_unique<FontData>();
        ::testing::internal::CaptureStdout();
        data->Load(nullptr, path);
        mOutput = ::testing::internal::GetCapturedStdout();
        return data;
    }
    // The same through the font's constructor.
    std::unique_ptr<ImageFont> LoadFont(const std::string& text)
    {
        const std::string path = mDir.File("font.txt");
        WriteFile(path, text);
        ::testing::internal::CaptureStdout();
        auto font = std::make_unique<ImageFont>(kNoApp, path);
        mOutput = ::testing::internal::GetCapturedStdout();
        return font;
    }

    TempDir mDir{"font"};
    FontImages mImages;
    std::string mOutput;
};

} // namespace Veze::Test
