// Start-up cost of the characters catalogue: reading the generated "characters.cfg" with every
// strip and mask decoded, cut out and made textures, on headless Mesa. The bundle is
// DARADUVOV_BUNDLE, else the bundle folder beside the benchmark.
#include "framework/app/VezeAppBase.h"
#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "game/rules/CharacterMgr.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Veze
{
namespace
{

void BM_LoadCharacterCatalogue(benchmark::State& state)
{
    std::error_code ec;
    const char* env = std::getenv("DARADUVOV_BUNDLE");
    const std::string bundle =
        env != nullptr
            ? env
            : (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "bundle").string();
    HeadlessGLContext context;
    if (!std::filesystem::is_directory(bundle + "/characters", ec) || !context.Create())
    {
        state.SkipWithError("no generated bundle (set DARADUVOV_BUNDLE) or no headless GL");
        return;
    }
    VezeAppBase app;
    GetHostServices().mBundleDir = bundle + "/";
    VezeAppBase::mResPathPrefix = "1024x768/";
    for (auto _ : state)
    {
        CharacterMgr characters(&app);
        characters.Load();
        benchmark::DoNotOptimize(characters.mCharacters.size());
    }
}
// Target: under 200 ms on one core for the whole catalogue with all its cut-outs.
BENCHMARK(BM_LoadCharacterCatalogue)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Veze
