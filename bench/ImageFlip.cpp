// Cost of one frame of a running card flip, its 16 x 16 mesh of 512 textured triangles drawn
// headless on Mesa and waited for.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "game/kit/ImageFlipper.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

void BM_FlipFrameIntoHeadlessMesa(benchmark::State& state)
{
    using namespace Veze;
    HeadlessGLContext context;
    if (!context.Create())
    {
        state.SkipWithError("no EGL surfaceless GLES 1.1 context");
        return;
    }
    SetScreenSize(1024, 768);
    SetWorldRotation(90);
    InitGraphics();
    std::vector<uint32_t> front(200 * 150, 0xFF00C8F0);
    std::vector<uint32_t> back(908 * 718, 0xFF321814);
    DDImage thumb(PixelFormat_RGBA8888, 200, 150, front.data());
    DDImage panel(PixelFormat_RGBA8888, 908, 718, back.data());
    ImageFlipper flipper;
    flipper.StartFlip(&thumb, TRect<int>(100, 100, 200, 150), &panel, TRect<int>(58, 25, 908, 718),
                      ImageFlipper::FLIP_FORWARD, 25);
    for (int i = 0; i < 8; ++i)
        flipper.Update(); // a third of the way: the card is turned and half grown
    for (auto _ : state)
    {
        BeginFrame();
        {
            Graphics screen;
            AutoCrit lock(GraphicsCritSect);
            screen.SetupDestContext();
            flipper.Draw(&screen);
            FlushGraphics();
        }
        // Reading a pixel waits until the frame has been rendered.
        benchmark::DoNotOptimize(context.ReadPixels(context.MainFrameBuffer(), 0, 0, 1, 1));
    }
}
// Target: under 2 ms a frame on llvmpipe.
BENCHMARK(BM_FlipFrameIntoHeadlessMesa)->Unit(benchmark::kMillisecond);

} // namespace
