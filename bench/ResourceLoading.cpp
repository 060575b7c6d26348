// Loading a resource group of 200 small images, from ".txz" texture files and from PNG files,
// through the resource manager and the shared image cache with the GL dispatch that does
// nothing (headless). The "per_image" counter is the time of one image load.
#include "framework/app/ImageLoading.h"
#include "framework/app/SharedImageCache.h"
#include "framework/resources/ResourceHost.h"
#include "framework/resources/ResourceManager.h"
#include "tools/resources/TextureFileWriter.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace Veze;

// Compares loading one resource group from two file forms. MakeBundle writes 200 generated
// pictures of 32 x 32 to a temporary folder, LoadGroup registers a record for each under the group
// "Bench", and the timed part is the manager's LoadResources. The manager reaches the folder and
// the image cache through BenchHost. After each load the group is deleted and the cache cleaned
// with the clock stopped, so that every pass begins from the same state.
constexpr int kImages = 200;
constexpr int kSide = 32;

// Serves the manager from one folder and one cache of its own. The manager is given a pointer to
// it, so it has to be created first and outlive the manager.
class BenchHost : public ResourceHost
{
public:
    explicit BenchHost(std::string folder) : mFolder(std::move(folder)) {}

    std::string GetResourceDir() override { return mFolder; }
    std::string GetResourceDir(const std::string& path) override
    {
        // Plain concatenation, so mFolder must end in a slash: "/tmp/x/" and "7.png" give
        // "/tmp/x/7.png". A path that is not a regular file there gives an empty string.
        return std::filesystem::is_regular_file(mFolder + path) ? mFolder + path : std::string();
    }
    std::string GetResPathPrefix() override { return ""; }
    bool FileExists(const std::string& path) override { return std::filesystem::exists(path); }
    SharedImageRef GetSharedImage(const std::string& name, PixelFormat format, const std::string& variant,
                                  bool* isNew) override
    {
        return mCache.GetSharedImage(name, format, variant, isNew);
    }
    Image* GetImage(const std::string& path, bool) override
    {
        return GetImageFromFile(path, PixelFormat_Default);
    }
    SoundManager* GetSoundManager() override { return nullptr; }
    bool Is3DAccelerated() override { return true; }
    void SetUpdateAllowInputTimeStamp() override {}

    std::string mFolder;
    SharedImageCache mCache;
};

std::vector<uint32_t> Picture(int seed)
{
    std::vector<uint32_t> pixels(kSide * kSide);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 2654435761u + unsigned(seed)) | 0xFF000000u;
    return pixels;
}

// A bundle folder with the 200 pictures in the given form.
std::string MakeBundle(bool png)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "daraduvov-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place, which is why the pattern is a writable string. The
    // slash is added because both the file names below and BenchHost append straight to the
    // folder.
    const std::string folder = std::string(mkdtemp(pattern.data())) + "/";
    for (int i = 0; i < kImages; ++i)
    {
        const std::vector<uint32_t> pixels = Picture(i);
        const std::string path = folder + std::to_string(i);
        if (png)
        {
            png_image image;
            // libpng's simplified API wants the structure zeroed and its version set before use.
            // In the write call, the row stride of 0 means tightly packed rows, and no colour map
            // is needed for RGBA.
            std::memset(&image, 0, sizeof(image));
            image.version = PNG_IMAGE_VERSION;
            image.width = kSide;
            image.height = kSide;
            image.format = PNG_FORMAT_RGBA;
            png_image_write_to_file(&image, (path + ".png").c_str(), 0, pixels.data(), 0, nullptr);
        }
        else
            WriteTextureFile(path + ".txz", PackTexture(pixels, kSide, kSide, PixelFormat_RGBA4444), true);
    }
    return folder;
}

void LoadGroup(benchmark::State& state, bool png)
{
    const std::string folder = MakeBundle(png);
    BenchHost host(folder);
    ResourceManager manager(nullptr, &host);
    for (int i = 0; i < kImages; ++i)
    {
        auto record = std::make_unique<ImageRes>();
        record->mId = "IMAGE_" + std::to_string(i);
        record->mResGroup = "Bench";
        // Relative to the bundle folder, with the same number and extension that MakeBundle used,
        // such as "7.txz".
        record->mPath = std::to_string(i) + (png ? ".png" : ".txz");
        record->mA4R4G4B4 = true;
        record->mRows = record->mCols = 1;
        manager.InsertToMap(manager.mImageMap, std::move(record));
    }
    for (auto _ : state)
    {
        if (!manager.LoadResources("Bench"))
            state.SkipWithError(manager.GetErrorText().c_str());
        // Unloading stays out of the measured time. The group goes before the cache is cleaned, so
        // that the manager no longer holds its images by then. Without both steps a later pass
        // could find images left from the one before.
        state.PauseTiming();
        manager.DeleteResources("Bench");
        host.mCache.CleanSharedImages();
        state.ResumeTiming();
    }
    // The rate counts 200 images for every iteration, and the inversion turns images per second
    // into seconds per image. Ten iterations in one second are 2000 images, which shows as 0.5 ms.
    state.counters["per_image"] = benchmark::Counter(kImages, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
    std::filesystem::remove_all(folder);
}

void BM_LoadGroupFromTxz(benchmark::State& state)
{
    LoadGroup(state, false);
}
// Target: under 1 ms per image, so that a group of 200 loads in a fraction of a second.
BENCHMARK(BM_LoadGroupFromTxz)->Unit(benchmark::kMillisecond);

void BM_LoadGroupFromPNG(benchmark::State& state)
{
    LoadGroup(state, true);
}
// Target: under 1 ms per image, as for texture files.
BENCHMARK(BM_LoadGroupFromPNG)->Unit(benchmark::kMillisecond);

} // namespace
